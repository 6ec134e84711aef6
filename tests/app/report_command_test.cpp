// «Отчёт…» and «Печать…» on the window's model: the sections that have
// results, the name and the replace question of the one save path, and every
// stale result refused before any dialog.
#include "app/report/report_command.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/report/report_sections.h"
#include "support/small_station.h"
#include "support/test_window.h"

namespace hydro {
namespace {

using testing::TestWindow;

// Records what would be written or printed: the file, the sections and the
// distribution's cells as the report holds them.
class RecordedOutput : public ReportOutput {
 public:
  // Stores the chosen name before recording the report, so `files` grows only for a save that got
  // past the file dialog and the replace question. A cancelled dialog or a No leaves it unchanged.
  void SavePdf(const Report& report, const std::string& fileName, Progress&) override {
    files.push_back(fileName);
    Record(report);
  }
  // Printing has no file name, so it is only counted. ExpectRefused checks that the count stays at
  // zero.
  void Print(const Report& report, Progress&) override {
    ++printed;
    Record(report);
  }

  // `files` and `printed` add up across every command of a test. `sections`, `titleLines` and
  // `splitRows` describe only the last report recorded.
  std::vector<std::string> files;
  int printed = 0;
  std::vector<std::string> sections;
  std::vector<std::string> titleLines;
  std::vector<std::vector<std::string>> splitRows;

 private:
  // Clears the earlier sections and rows first, so a test compares the last save or print alone.
  // Only the table titled "Нагрузка и расход агрегатов" is kept, and only its first three cells in
  // each row. Text blocks and other tables are skipped because get_if gives null for them.
  void Record(const Report& report) {
    sections.clear();
    splitRows.clear();
    titleLines = report.titleLines;
    for (const ReportSection& s : report.sections) {
      sections.push_back(s.title);
      for (const ReportBlock& block : s.blocks) {
        const auto* table = std::get_if<ReportTable>(&block);
        if (!table || table->title != "Нагрузка и расход агрегатов") continue;
        for (std::size_t r = 0; r < table->rows; ++r)
          splitRows.push_back({table->cell(r, 0), table->cell(r, 1), table->cell(r, 2)});
      }
    }
  }
};

// Each test starts with the small station entered and computed by Button1. Files are written into
// a fresh temporary directory that the destructor removes along with everything in it.
struct ReportCommand : ::testing::Test {
  ReportCommand() {
    std::string pattern = (std::filesystem::temp_directory_path() / "reportXXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX inside pattern's own buffer, so the string must stay
    // writable until the call returns.
    dir = mkdtemp(pattern.data());
    testing::EnterSmallStation(w.form);
    EXPECT_EQ(w.Click(Button::Button1), std::nullopt);
  }
  ~ReportCommand() override { std::filesystem::remove_all(dir); }

  // "1.2.3" is the program version passed to the report. It comes back as the title's third line.
  std::optional<HandlerError> Save() {
    return w.Run([&] { SaveReportClick(w.form, output, "1.2.3"); });
  }
  // An ASSERT failure inside this void helper only returns from the helper, so callers wrap it in
  // ASSERT_NO_FATAL_FAILURE.
  void Distribute(const char* power) {
    w.form.ShowPage(TabSheet2);
    w.form.SetPowerText(power);
    ASSERT_EQ(w.Click(Button::Button5), std::nullopt);
  }
  // Plans two intervals of 20 and 40. The units are taken from the station before the powers are
  // set.
  void PlanDay() {
    w.form.DayUnitsFollowStation();
    w.form.daySchedule.SetIntervalCount(2);
    w.form.daySchedule.power = {"20", "40"};
    w.form.daySchedule.InputsChanged();
    ASSERT_EQ(w.Run([&] { w.form.DayPlanClick(); }), std::nullopt);
  }
  // The report is refused with `text` before any dialog, nothing written.
  void ExpectRefused(const std::string& text) {
    // Counted before the attempts, so any file dialog opened by either command shows up as a
    // difference afterwards.
    const std::size_t dialogsBefore = w.dialogs.fileDialogs.size();
    // Save is tried first, then print. Both must fail with the same kind and text.
    for (const bool print : {false, true}) {
      const std::optional<HandlerError> error =
          print ? w.Run([&] { PrintReportClick(w.form, output, "1.2.3"); }) : Save();
      ASSERT_TRUE(error.has_value());
      EXPECT_EQ(error->kind, "EResultsOutOfDate");
      EXPECT_EQ(error->message, text);
    }
    EXPECT_EQ(w.dialogs.fileDialogs.size(), dialogsBefore);
    EXPECT_TRUE(output.files.empty());
    EXPECT_EQ(output.printed, 0);
  }

  // What the view's own saves refuse with now: the report refuses the same.
  std::string OwnRefusal(View view) {
    // Catching the view's own EResultsOutOfDate gives the message the report must repeat. If
    // nothing is thrown, the test fails and the empty string returned is what ExpectRefused then
    // compares against.
    try {
      w.form.RequireCurrentView(view);
    } catch (const EResultsOutOfDate& e) {
      return e.Message();
    }
    ADD_FAILURE() << "the view's own saves are not refused";
    return {};
  }

  std::filesystem::path dir;
  TestWindow w;
  RecordedOutput output;
};

// Nothing has been distributed yet, so the report holds only the input section. A name typed
// without an extension is saved with ".pdf" added.
TEST_F(ReportCommand, HoldsTheSectionsThatHaveResultsAndNamesThePdf) {
  w.dialogs.ChooseFileName((dir / "station").string());
  ASSERT_EQ(Save(), std::nullopt);
  EXPECT_EQ(output.files, std::vector<std::string>{(dir / "station.pdf").string()});
  EXPECT_EQ(output.sections, std::vector<std::string>{"Исходные данные станции"});
  EXPECT_EQ(output.titleLines,
            (std::vector<std::string>{"Файл станции: не сохранён",
                                      "Дата и время расчёта: 01.02.2024 10:20:30",
                                      "Версия программы: 1.2.3"}));

  // Once a distribution at 40, a chart and a day plan exist, the printed report holds four
  // sections in this order.
  ASSERT_NO_FATAL_FAILURE(Distribute("40"));
  ASSERT_EQ(w.Run([&] { w.form.OperatingChartBuildClick(); }), std::nullopt);
  ASSERT_NO_FATAL_FAILURE(PlanDay());
  ASSERT_EQ(w.Run([&] { PrintReportClick(w.form, output, "1.2.3"); }), std::nullopt);
  EXPECT_EQ(output.printed, 1);
  EXPECT_EQ(output.sections,
            (std::vector<std::string>{"Исходные данные станции", "Распределение нагрузки",
                                      "Режимная карта", "Суточный график"}));
  // The split as SG_3 shows it (worked by hand: 20 and 20, flows 20 and 16).
  EXPECT_EQ(output.splitRows, (std::vector<std::vector<std::string>>{
                                  {"1", "20", "20"}, {"2", "20", "16"}, {"Сумма:", "", "36"}}));
  // A name typed with the extension keeps it; an existing file is replaced
  // only on Yes.
  const std::string existing = (dir / "old.PDF").string();
  // Creating the file makes the replace question appear. The upper-case ".PDF" counts as the
  // extension, so the name stays as typed.
  std::ofstream(existing) << "old";
  w.dialogs.ChooseFileName(existing);
  // Answering No is not an error, but nothing is written: `files` still holds one name.
  w.dialogs.AnswerConfirm(false);
  ASSERT_EQ(Save(), std::nullopt);
  EXPECT_EQ(output.files.size(), 1u);
  EXPECT_EQ(w.dialogs.questions.back(), "Файл «" + existing + "» уже существует. Заменить его?");
  w.dialogs.ChooseFileName(existing);
  w.dialogs.AnswerConfirm(true);
  ASSERT_EQ(Save(), std::nullopt);
  EXPECT_EQ(output.files.back(), existing);
  // A cancelled dialog writes nothing.
  w.dialogs.CancelFileDialog();
  ASSERT_EQ(Save(), std::nullopt);
  EXPECT_EQ(output.files.size(), 2u);
}

TEST_F(ReportCommand, InputsChangedSinceTheCalculationAreRefused) {
  // Editing an input cell after the calculation is enough for the report to be refused, even
  // before the table is left.
  w.form.EditCell(InputTable::SG_O, 2, 1, "30");
  ExpectRefused(kInputsChangedText);
}

// The distribution is made, then the heads change and the pass runs again. The distribution now
// belongs to the earlier pass, and the report refuses it with the same words as the view's own
// saves.
TEST_F(ReportCommand, ADistributionOfAnEarlierPassIsRefused) {
  ASSERT_NO_FATAL_FAILURE(Distribute("40"));
  w.form.EditCell(InputTable::SG_Nap, 1, 1, "90");
  w.form.LeaveTable(InputTable::SG_Nap);
  ASSERT_TRUE(w.form.buttons.IsEnabled(Button::Button1));
  ASSERT_EQ(w.Click(Button::Button1), std::nullopt);
  ExpectRefused(OwnRefusal(View::Distribution));
}

// The same check for a chart built before the recalculation.
TEST_F(ReportCommand, AnOperatingChartOfAnEarlierPassIsRefused) {
  ASSERT_EQ(w.Run([&] { w.form.OperatingChartBuildClick(); }), std::nullopt);
  w.form.EditCell(InputTable::SG_Nap, 1, 1, "90");
  w.form.LeaveTable(InputTable::SG_Nap);
  ASSERT_TRUE(w.form.buttons.IsEnabled(Button::Button1));
  ASSERT_EQ(w.Click(Button::Button1), std::nullopt);
  ExpectRefused(OwnRefusal(View::OperatingChart));
}

// Changing the second interval's power without planning again makes the plan older than its
// inputs.
TEST_F(ReportCommand, ADayPlanOlderThanItsInputsIsRefused) {
  ASSERT_NO_FATAL_FAILURE(PlanDay());
  w.form.daySchedule.power[1] = "30";
  w.form.daySchedule.InputsChanged();
  ExpectRefused(OwnRefusal(View::DayPlan));
}

}  // namespace
}  // namespace hydro
