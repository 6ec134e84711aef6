// "Сохранить станцию…" and "Открыть станцию…" through the model: a station
// saved, the window made anew and the station opened gives the same forward
// pass and distribution as the typed session; a file that does not fit leaves
// the window as it was; changed inputs are not lost without a question.
#include "workbook/read/station_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/station_file_command.h"
#include "app/station_tables.h"
#include "support/small_station.h"
#include "support/test_window.h"
#include "support/window_station.h"
#include "workbook/read/workbook_reader.h"
#include "workbook/write/results_save.h"
#include "workbook/write/station_book.h"

namespace hydro {
namespace {

using testing::TestWindow;

class Folder {
 public:
  Folder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "hydro-station-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~Folder() { std::filesystem::remove_all(path_); }
  std::string Path(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The sample station of examples/, typed and loaded as the user guide's typed
// route has it; the check box is back on manual input afterwards.
void TypeSampleStation(TestWindow& w) {
  TForm1& f = w.form;
  f.SetSpinText(Spin::seNA, "4");
  f.SetSpinText(Spin::seKRV, "16");
  f.SetSpinText(Spin::seSHVC, "10000");
  f.ChooseLimitsMode(1);
  const char* pmax[] = {"150000", "150000", "120000", "120000"};
  for (int u = 1; u <= 4; ++u) {
    f.EditCell(InputTable::SG_O, 1, u, "0");
    f.EditCell(InputTable::SG_O, 2, u, pmax[u - 1]);
    f.EditCell(InputTable::SG_Nap, 1, u, "85");
  }
  f.LeaveTable(InputTable::SG_Nap);
  f.SetCheckBox(true);
  w.dialogs.AnswerConfirm(true);
  w.dialogs.ChooseFileName(std::string(HYDRO_SOURCE_DIR) + "/examples/station4.xlsx");
  ASSERT_FALSE(w.Click(Button::Button8));
  f.SetCheckBox(false);
}

void ComputeAndDistribute(TestWindow& w, const char* power) {
  ASSERT_FALSE(w.Click(Button::Button1));
  w.form.ShowPage(TabSheet2);
  w.form.SetPowerText(power);
  ASSERT_FALSE(w.Click(Button::Button5));
  w.form.ShowPage(TabSheet1);
}

void OpenStation(TestWindow& w, const std::string& path) {
  w.dialogs.ChooseFileName(path);
  ASSERT_FALSE(w.Click(Button::Button14));
}

TEST(StationFileCommands, SavedAndOpenedGivesTheSamePassAndDistribution) {
  Folder folder;
  for (const char* name : {"sample.xlsx", "sample.xls"}) {
    SCOPED_TRACE(name);
    const std::string path = folder.Path(name);
    TestWindow typed;
    TypeSampleStation(typed);
    typed.dialogs.ChooseFileName(path);
    ASSERT_FALSE(typed.Click(Button::Button13));
    EXPECT_EQ(typed.form.stationFile, path);
    EXPECT_FALSE(typed.form.inputsChanged);
    EXPECT_EQ(typed.form.Caption(), std::string(kForm1Caption) + " — " + name);
    ComputeAndDistribute(typed, "400000");

    TestWindow opened;  // the model made anew, as after closing the window
    OpenStation(opened, path);
    EXPECT_TRUE(opened.dialogs.questions.empty());  // nothing to lose yet
    EXPECT_TRUE(opened.form.buttons.IsEnabled(Button::Button1));
    EXPECT_EQ(opened.form.Caption(), std::string(kForm1Caption) + " — " + name);
    ComputeAndDistribute(opened, "400000");
    EXPECT_TRUE(testing::SamePassState(typed.form, opened.form));
    for (int r = 0; r < typed.form.SG_3.RowCount(); ++r)
      for (int c = 0; c < typed.form.SG_3.ColCount(); ++c)
        EXPECT_EQ(typed.form.SG_3.Cell(c, r), opened.form.SG_3.Cell(c, r)) << c << "," << r;
    EXPECT_TRUE(opened.dialogs.errorReports.empty());
  }
}

TEST(StationFileCommands, TheLimitsOfOneRowForEveryUnitComeBackSo) {
  Folder folder;
  TestWindow typed;
  testing::EnterSmallStation(typed.form);  // the limits "одинаковые"
  typed.dialogs.ChooseFileName(folder.Path("small.xlsx"));
  ASSERT_FALSE(typed.Click(Button::Button13));
  ComputeAndDistribute(typed, "30");

  TestWindow opened;
  OpenStation(opened, folder.Path("small.xlsx"));
  EXPECT_EQ(opened.form.rbKO, 0);
  EXPECT_EQ(opened.form.SG_O.RowCount(), 2);
  ComputeAndDistribute(opened, "30");
  EXPECT_TRUE(testing::SamePassState(typed.form, opened.form));
  EXPECT_EQ(opened.form.SG_3.Cell(2, 3), "26");  // the least flow of 30, worked by hand
}

TEST(StationFileCommands, ZonesAndRepairMarksComeBackIntoTheWindow) {
  Folder folder;
  TestWindow typed;
  TypeSampleStation(typed);
  TForm1& f = typed.form;
  const char* zones[][3] = {{"3", "20000", "40000"}, {"1", "60000", "80000"}, {"1", "0", "5000"}};
  for (int row = 1; row <= 3; ++row) {
    if (row >= f.SG_Z.RowCount()) f.AddZoneRow();
    for (int c = 0; c < 3; ++c) f.EditCell(InputTable::SG_Z, c, row, zones[row - 1][c]);
  }
  f.LeaveTable(InputTable::SG_Z);
  f.SetRepairMark(2, true);
  typed.dialogs.ChooseFileName(folder.Path("zones.xlsx"));
  ASSERT_FALSE(typed.Click(Button::Button13));

  TestWindow opened;
  // Zones typed before the open do not survive it.
  opened.form.SetSpinText(Spin::seNA, "1");
  opened.form.EditCell(InputTable::SG_Z, 0, 1, "1");
  opened.form.EditCell(InputTable::SG_Z, 1, 1, "1");
  opened.form.EditCell(InputTable::SG_Z, 2, 1, "2");
  opened.dialogs.AnswerYesNoCancel(Answer::No);
  OpenStation(opened, folder.Path("zones.xlsx"));
  const std::vector<UnitRestriction> back = opened.form.Restrictions();
  ASSERT_EQ(back.size(), 4u);
  EXPECT_EQ(back, typed.form.Restrictions());
  EXPECT_TRUE(back[1].inRepair);
  EXPECT_FALSE(back[0].inRepair);
  ASSERT_EQ(back[0].zones.size(), 2u);
  EXPECT_EQ(back[0].zones[0].to, 5000);
  EXPECT_EQ(back[2].zones.size(), 1u);
  EXPECT_FALSE(opened.form.inputsChanged);
}

// The window does not edit the upstream level, the tailwater curve or the
// penstocks, but a station opened and saved again keeps them.
TEST(StationFileCommands, NetHeadSheetsSurviveOpenAndSave) {
  Folder folder;
  TestWindow w;
  OpenStation(w, std::string(HYDRO_SOURCE_DIR) + "/examples/net_head_station.xlsx");
  w.dialogs.ChooseFileName(folder.Path("again.xlsx"));
  ASSERT_FALSE(w.Click(Button::Button13));
  const StationFileContents before =
      ReadStationFileContents(std::string(HYDRO_SOURCE_DIR) + "/examples/net_head_station.xlsx");
  const StationFileContents after = ReadStationFileContents(folder.Path("again.xlsx"));
  ASSERT_TRUE(before.netHead && after.netHead);
  EXPECT_EQ(after.netHead->tailwater.points, before.netHead->tailwater.points);
  EXPECT_EQ(after.netHead->upstreamLevel, before.netHead->upstreamLevel);
  ASSERT_EQ(after.netHead->penstocks.size(), before.netHead->penstocks.size());
  for (std::size_t i = 0; i < before.netHead->penstocks.size(); ++i) {
    EXPECT_EQ(after.netHead->penstocks[i].units, before.netHead->penstocks[i].units);
    EXPECT_EQ(after.netHead->penstocks[i].k, before.netHead->penstocks[i].k);
  }
}

TEST(StationFileCommands, ResultsWorkbookKeepsItsFirstSheetAndOpensAsTheStation) {
  Folder folder;
  TestWindow typed;
  testing::EnterSmallStation(typed.form);
  ASSERT_FALSE(typed.Click(Button::Button1));
  typed.dialogs.AnswerConfirm(true);
  typed.dialogs.ChooseFileName(folder.Path("results.xlsx"));
  ASSERT_FALSE(typed.Click(Button::Button3));
  ASSERT_EQ(typed.dialogs.informations.back().text, "Ваши результаты успешно сохранены!");

  // The first sheet is the one the results save has always written.
  WorkbookWriter plain =
      ForwardResultsBook(typed.form.StaticText1, typed.form.SG_1, typed.form.owner, 2);
  ASSERT_TRUE(plain.Store(folder.Path("plain.xlsx")).ok);
  const std::vector<NamedSheet> sheets = ReadAllSheets(folder.Path("results.xlsx"));
  const SheetValues expected = ReadFirstSheet(folder.Path("plain.xlsx"));
  ASSERT_EQ(sheets.size(), 5u);
  EXPECT_EQ(sheets[0].name, "Лист1");
  ASSERT_EQ(sheets[0].values.RowCount(), expected.RowCount());
  ASSERT_EQ(sheets[0].values.ColCount(), expected.ColCount());
  for (int r = 0; r < expected.RowCount(); ++r)
    for (int c = 0; c < expected.ColCount(); ++c)
      EXPECT_EQ(ValueText(sheets[0].values.At(r, c)), ValueText(expected.At(r, c)));
  EXPECT_EQ(sheets[1].name, "Характеристики");
  EXPECT_EQ(sheets[4].name, "Настройки");

  TestWindow opened;
  OpenStation(opened, folder.Path("results.xlsx"));
  ASSERT_FALSE(opened.Click(Button::Button1));
  opened.dialogs.AnswerConfirm(false);  // "Сохранить" answered No: unavailable as in `typed`
  ASSERT_FALSE(opened.Click(Button::Button3));
  EXPECT_TRUE(testing::SamePassState(typed.form, opened.form));
}

// Everything of the window an opened station would change.
std::vector<std::string> Inputs(const TForm1& f) {
  std::vector<std::string> texts = {f.seNA.Text(), f.seKRV.Text(), f.seSHVC.Text(),
                                    std::to_string(f.rbKO)};
  for (const TextTable* t : {&f.SG_1, &f.SG_O, &f.SG_Nap}) {
    texts.push_back(std::to_string(t->RowCount()) + "x" + std::to_string(t->ColCount()));
    for (int r = 0; r < t->RowCount(); ++r)
      for (int c = 0; c < t->ColCount(); ++c) texts.emplace_back(t->Cell(c, r));
  }
  return texts;
}

TEST(StationFileCommands, AFileThatDoesNotFitLeavesTheWindowAsItWas) {
  Folder folder;
  Station bad;
  bad.powerPoints = {0, 10, 20};
  bad.units.resize(2);
  bad.limitsMode = 1;
  bad.units[0].flow = {5, 10, 20};
  bad.units[1].flow = {5, 12, 16};
  WorkbookWriter book = StationBook(bad);
  book.Put(1, 1, 2, "двадцать");  // Pmax of unit 1 on the units sheet
  ASSERT_TRUE(book.Store(folder.Path("bad.xlsx")).ok);

  TestWindow w;
  testing::EnterSmallStation(w.form);
  w.form.inputsChanged = false;  // as if just saved
  const std::vector<std::string> before = Inputs(w.form);
  w.dialogs.ChooseFileName(folder.Path("bad.xlsx"));
  ASSERT_TRUE(w.Click(Button::Button14));
  ASSERT_EQ(w.dialogs.errorReports.size(), 1u);
  EXPECT_NE(w.dialogs.errorReports[0].find("лист «Агрегаты», ячейка C2: Pmax агрегата 1"),
            std::string::npos)
      << w.dialogs.errorReports[0];
  EXPECT_EQ(Inputs(w.form), before);
  EXPECT_TRUE(w.form.stationFile.empty());
  EXPECT_EQ(w.dialogs.busyCursor, (std::vector<bool>{true, false}));
}

TEST(StationFileCommands, ChangedInputsAreNotLostWithoutAQuestion) {
  Folder folder;
  TestWindow w;
  testing::EnterSmallStation(w.form);
  ASSERT_TRUE(w.form.inputsChanged);

  // Closing: Cancel keeps the window, No lets it close.
  w.dialogs.AnswerYesNoCancel(Answer::Cancel);
  EXPECT_FALSE(w.form.FormCloseQuery());
  w.dialogs.AnswerYesNoCancel(Answer::No);
  EXPECT_TRUE(w.form.FormCloseQuery());
  EXPECT_EQ(w.dialogs.questions, (std::vector<std::string>(2, kStationChangedQuestion)));

  // Yes saves first; a cancelled save dialog keeps the window open.
  w.dialogs.AnswerYesNoCancel(Answer::Yes);
  w.dialogs.CancelFileDialog();
  EXPECT_FALSE(w.form.FormCloseQuery());
  w.dialogs.AnswerYesNoCancel(Answer::Yes);
  w.dialogs.ChooseFileName(folder.Path("small.xlsx"));
  EXPECT_TRUE(w.form.FormCloseQuery());
  EXPECT_FALSE(w.form.inputsChanged);
  EXPECT_TRUE(w.form.FormCloseQuery());  // nothing changed since: no question
  EXPECT_EQ(w.dialogs.questions.size(), 4u);

  // Opening another station over changed inputs: Cancel opens nothing.
  w.form.EditCell(InputTable::SG_Nap, 1, 1, "90");
  EXPECT_EQ(w.form.Caption(), std::string(kForm1Caption) + " — small.xlsx *");
  w.dialogs.AnswerYesNoCancel(Answer::Cancel);
  ASSERT_FALSE(w.Click(Button::Button14));
  EXPECT_EQ(w.form.SG_Nap.Cell(1, 1), "90");
  // No opens it, the change dropped.
  w.dialogs.AnswerYesNoCancel(Answer::No);
  OpenStation(w, folder.Path("small.xlsx"));
  EXPECT_EQ(w.form.SG_Nap.Cell(1, 1), "100");

  // Loading characteristics over the open station's changed inputs asks too.
  w.form.EditCell(InputTable::SG_1, 1, 1, "6");
  w.form.SetCheckBox(true);
  const std::size_t asked = w.dialogs.questions.size();
  w.dialogs.AnswerYesNoCancel(Answer::Cancel);
  ASSERT_FALSE(w.Click(Button::Button8));
  EXPECT_EQ(w.dialogs.questions.size(), asked + 1);
  EXPECT_EQ(w.dialogs.questions.back(), kStationChangedQuestion);
  EXPECT_EQ(w.form.SG_1.Cell(1, 1), "6");
}

TEST(StationFileCommands, ACellThatIsNoNumberIsNamedWhenSaving) {
  TestWindow w;
  testing::EnterSmallStation(w.form);
  w.form.EditCell(InputTable::SG_1, 2, 2, "1O");
  ASSERT_TRUE(w.Click(Button::Button13));
  ASSERT_EQ(w.dialogs.errorReports.size(), 1u);
  EXPECT_EQ(w.dialogs.errorReports[0],
            "Таблица «Расходные характеристики агрегатов», строка 2, точка 2: «1O» — не число.");
  EXPECT_TRUE(w.dialogs.fileDialogs.empty());
}

}  // namespace
}  // namespace hydro
