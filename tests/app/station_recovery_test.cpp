// The recovery copy of an unsaved station: written after a change, offered
// back after a crash (a window gone without a clean close), removed by a
// clean close and once nothing is unsaved.
#include "app/station_recovery.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/hand_tables.h"
#include "support/table_compare.h"
#include "support/test_window.h"

namespace hydro {
namespace {

using testing::TestWindow;
using testing::WriteRow;

class Folder {
 public:
  Folder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "hydro-recovery-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~Folder() { std::filesystem::remove_all(path_); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// A station typed half-way: a cell not yet a number, a zone, a repair mark,
// the limits per unit, the day's page filled in.
void TypeHalfAStation(TForm1& f) {
  f.SetSpinText(Spin::seNA, "3");
  f.SetSpinText(Spin::seKRV, "3");
  f.SetSpinText(Spin::seSHVC, "250");
  f.ChooseLimitsMode(1);
  WriteRow(f.SG_1, 0, 1, {"0", "1000", "2000"});
  WriteRow(f.SG_1, 1, 1, {"0", "12,", "20,5"});
  WriteRow(f.SG_1, 3, 1, {"", "9", "17"});
  WriteRow(f.SG_O, 2, 1, {"0", "2000"});
  WriteRow(f.SG_Nap, 3, 1, {"85,5"});
  f.AddZoneRow();
  WriteRow(f.SG_Z, 1, 0, {"1", "300", "700"});
  WriteRow(f.SG_Z, 2, 0, {"3", "1500", ""});
  f.inputsChanged = true;  // as EditCell marks the cells the user types
  f.SetRepairMark(2, true);
  f.DayUnitsFollowStation();
  f.daySchedule.SetIntervalCount(2);
  f.daySchedule.power = {"1500", "2500"};
  f.daySchedule.labels = {"ночь", ""};
  f.daySchedule.minutes = 720;
  f.daySchedule.units[2] = {120.5, 2, 3, true, "1-2"};
  f.daySchedule.InputsChanged();
}

void ExpectSameTexts(const TextTable& a, const TextTable& b) {
  ASSERT_EQ(a.RowCount(), b.RowCount()) << a.Name();
  ASSERT_EQ(a.ColCount(), b.ColCount()) << a.Name();
  for (int r = 0; r < a.RowCount(); ++r)
    for (int c = 0; c < a.ColCount(); ++c)
      EXPECT_EQ(a.Cell(c, r), b.Cell(c, r)) << a.Name() << " (" << c << ", " << r << ")";
}

TEST(StationRecovery, ACopyLeftByACrashComesBackWhole) {
  Folder folder;
  TestWindow before;
  TypeHalfAStation(before.form);
  before.form.stationFile = "/somewhere/станция.xlsx";
  {
    StationRecovery recovery(before.form, folder.Path());
    recovery.Keep();
    ASSERT_TRUE(std::filesystem::exists(recovery.CopyPath()));
  }  // the program ends without closing the window

  TestWindow after;
  StationRecovery recovery(after.form, folder.Path());
  after.dialogs.AnswerConfirm(true);
  ASSERT_FALSE(after.Run([&] { recovery.OfferAtStart(); }));
  // When the copy was made, by the fake clock: "01.02.2024", "10:20:30".
  EXPECT_EQ(after.dialogs.questions,
            std::vector<std::string>{"Восстановить несохранённые данные станции от "
                                     "01.02.2024 10:20?"});
  const TForm1& a = before.form;
  const TForm1& b = after.form;
  EXPECT_EQ(b.seNA.Text(), "3");
  EXPECT_EQ(b.seSHVC.Text(), "250");
  EXPECT_EQ(b.rbKO, 1);
  ExpectSameTexts(a.SG_1, b.SG_1);
  ExpectSameTexts(a.SG_O, b.SG_O);
  ExpectSameTexts(a.SG_Nap, b.SG_Nap);
  ExpectSameTexts(a.SG_Z, b.SG_Z);
  EXPECT_EQ(b.RepairMarks, a.RepairMarks);
  EXPECT_EQ(b.daySchedule.power, a.daySchedule.power);
  EXPECT_EQ(b.daySchedule.labels, a.daySchedule.labels);
  EXPECT_EQ(b.daySchedule.minutes, 720);
  ASSERT_EQ(b.daySchedule.units.size(), 3u);
  EXPECT_EQ(b.daySchedule.units[2].startCost, 120.5);
  EXPECT_EQ(b.daySchedule.units[2].minStopped, 3);
  EXPECT_TRUE(b.daySchedule.units[2].runningBefore);
  EXPECT_EQ(b.daySchedule.units[2].repairWindows, "1-2");
  // Restored, but still not saved.
  EXPECT_TRUE(b.inputsChanged);
  EXPECT_EQ(b.stationFile, "/somewhere/станция.xlsx");

  recovery.Remove();  // the clean close
  EXPECT_FALSE(std::filesystem::exists(recovery.CopyPath()));
  TestWindow next;
  StationRecovery again(next.form, folder.Path());
  again.OfferAtStart();
  EXPECT_TRUE(next.dialogs.questions.empty());
}

TEST(StationRecovery, ACopyExistsOnlyWhileSomethingIsUnsaved) {
  Folder folder;
  TestWindow w;
  StationRecovery recovery(w.form, folder.Path());
  const auto exists = [&] { return std::filesystem::exists(recovery.CopyPath()); };
  recovery.Keep();
  EXPECT_FALSE(exists()) << "nothing typed yet";
  w.form.SetSpinText(Spin::seNA, "2");
  recovery.Keep();
  EXPECT_TRUE(exists());
  // Each change goes into the copy.
  w.form.EditCell(InputTable::SG_Nap, 1, 2, "91");
  recovery.Keep();
  TestWindow other;
  StationRecovery offered(other.form, folder.Path());
  other.dialogs.AnswerConfirm(true);
  ASSERT_FALSE(other.Run([&] { offered.OfferAtStart(); }));
  EXPECT_EQ(other.form.SG_Nap.Cell(1, 2), "91");
  // Saved (as a save of the station leaves it): the copy goes.
  w.form.inputsChanged = false;
  recovery.Keep();
  EXPECT_FALSE(exists());
}

TEST(StationRecovery, AnsweringNoOrADamagedCopyRemovesIt) {
  Folder folder;
  const std::string path = folder.Path() + "/" + kRecoveryFileName;
  {
    TestWindow w;
    w.form.SetSpinText(Spin::seNA, "2");
    StationRecovery(w.form, folder.Path()).Keep();
  }
  TestWindow refused;
  refused.dialogs.AnswerConfirm(false);
  StationRecovery(refused.form, folder.Path()).OfferAtStart();
  EXPECT_EQ(refused.form.seNA.Text(), "0");
  EXPECT_FALSE(std::filesystem::exists(path));

  std::ofstream(path) << "{\"format\": 1, \"seNA\": ";  // cut off by the power cut
  TestWindow damaged;
  StationRecovery(damaged.form, folder.Path()).OfferAtStart();
  ASSERT_EQ(damaged.dialogs.informations.size(), 1u);
  EXPECT_EQ(damaged.dialogs.informations[0].text,
            "Копия несохранённых данных станции повреждена и не восстановлена.");
  EXPECT_TRUE(damaged.dialogs.questions.empty());
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace hydro
