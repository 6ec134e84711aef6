// The report as a PDF file, read back as a user's PDF reader shows it
// (pdftotext, pdfimages): the example station's numbers in Russian format,
// every page numbered, charts drawn as lines rather than pictures, and a
// report stopped half way leaving the old file as it was.
#include <stdlib.h>

#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/gui/report_painter.h"
#include "app/report/report_command.h"
#include "app/report/report_sections.h"
#include "main_window_fixture.h"
#include "support/scripted_progress.h"
#include "tables/errors.h"
#include "workbook/write/day_plan_workbook.h"
#include "workbook/write/operating_chart_workbook.h"

namespace hydro::testing {
namespace {

namespace fs = std::filesystem;

const std::string kDay = std::string(HYDRO_SOURCE_DIR) + "/examples/sample_day.xlsx";

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[65536];
    while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << command;
  }
  return out;
}

std::string Contents(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text of each page as pdftotext lays it out.
std::vector<std::string> PdfPages(const std::string& file) {
  const std::string text = Output("pdftotext -layout '" + file + "' -");
  std::vector<std::string> pages;
  std::size_t at = 0;
  for (std::size_t feed = text.find('\f'); feed != std::string::npos;
       at = feed + 1, feed = text.find('\f', at))
    pages.push_back(text.substr(at, feed - at));
  return pages;
}

// The line of the text holding `first` where it starts after blanks, or "".
std::string LineStartingWith(const std::string& text, const std::string& first) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start != std::string::npos && line.compare(start, first.size() + 1, first + " ") == 0)
      return line;
  }
  return {};
}

class ReportOnScreen : public MainWindowOnScreen {
 protected:
  ReportOnScreen() {
    std::string pattern = (fs::temp_directory_path() / "report-pdfXXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  ~ReportOnScreen() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(ReportOnScreen, TheExampleStationsReportHoldsItsNumbersOnNumberedPages) {
  dialogs.ChooseFileName(kDay);
  ClickButton(Button::Button14);
  ClickButton(Button::Button1);
  window.Dispatch([&] {
    form.ShowPage(TabSheet2);
    form.SetPowerText("400000");
    form.Click(Button::Button5);
    form.OperatingChartBuildClick();
    form.DayPlanClick();
  });
  ASSERT_TRUE(dialogs.errorReports.empty()) << dialogs.errorReports[0];
  ASSERT_TRUE(form.operatingChart.Chart() && form.daySchedule.Result());

  ClickTab(TabSheet1);
  Snapshot("report_buttons");
  const std::string name = (dir_ / "отчёт").string();
  dialogs.ChooseFileName(name);
  QTest::mouseClick(&Control("btReport"), Qt::LeftButton);
  ASSERT_TRUE(dialogs.errorReports.empty()) << dialogs.errorReports[0];
  const std::vector<std::string> pages = PdfPages(name + ".pdf");
  ASSERT_GE(pages.size(), 3u);
  std::string all;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    EXPECT_NE(
        pages[i].find(PageNumberText(static_cast<int>(i) + 1, static_cast<int>(pages.size()))),
        std::string::npos)
        << "page " << i + 1;
    all += pages[i];
  }
  EXPECT_NE(pages[0].find(kReportTitle), std::string::npos);
  EXPECT_NE(pages[0].find("Файл станции: " + kDay), std::string::npos);
  EXPECT_NE(pages[0].find("Дата и время расчёта: 01.02.2024 10:20:30"), std::string::npos);
  // The inputs: unit 1 of 0 ... 150000 kW at 85 m, no zone, not in repair.
  EXPECT_NE(LineStartingWith(all, "1").find("150000"), std::string::npos);
  // The split of 400 000 kW: unit 3 stopped, 551,83 m³/s in all.
  const std::string split = all.substr(all.find("Распределяемая мощность: 400000 кВт."));
  for (const char* row : {"1", "2", "3", "4"}) EXPECT_NE(LineStartingWith(split, row), "") << row;
  EXPECT_NE(LineStartingWith(split, "3").find(" 0 "), std::string::npos);
  EXPECT_NE(LineStartingWith(split, "Сумма:").find("551,83"), std::string::npos);
  // The operating chart: every level's row, each with its units' loads.
  const OperatingChart& chart = *form.operatingChart.Chart();
  const std::string table = all.substr(all.find("Режимная карта по уровням мощности"));
  for (std::size_t level = 0; level < chart.Levels(); ++level) {
    const std::string line = LineStartingWith(table, chart.powerText[level]);
    EXPECT_NE(line.find(OperatingChartCell(chart, level, 2)), std::string::npos)
        << "level " << chart.powerText[level];
  }
  EXPECT_NE(table.find("м³/с"), std::string::npos);
  // The day: the plan's water as the summary tells it, and a row an interval.
  const DayResult& day = *form.daySchedule.Result();
  EXPECT_NE(all.find("Вода за сутки: " + WaterText(day.plan.Water()) + " м³"), std::string::npos);
  EXPECT_NE(LineStartingWith(all.substr(all.find("План на сутки")), "24"), "");

  // The charts are drawn as lines and areas: the file holds no picture.
  const std::string images = Output("pdfimages -list '" + name + ".pdf'");
  EXPECT_LE(std::count(images.begin(), images.end(), '\n'), 2) << images;
}

TEST_F(ReportOnScreen, StoppedHalfWayTheReportLeavesTheOldFile) {
  const std::string file = (dir_ / "old.pdf").string();
  std::ofstream(file) << "old report";
  ReportSources sources;
  sources.station = Station{};
  sources.station->units.resize(2);
  sources.station->units[0].pmax = 123456;
  ScriptedProgress stopping;
  stopping.stopWhen = [](const ScriptedProgress::Shown& shown) {
    return shown.step.starts_with(kReportPainting);
  };
  EXPECT_THROW(WriteReportPdf(MakeReport(sources), file, stopping), ECancelled);
  EXPECT_EQ(Contents(file), "old report");
  EXPECT_EQ(stopping.ended, 1);
  // Not stopped, it replaces the file with the report.
  ScriptedProgress going;
  WriteReportPdf(MakeReport(sources), file, going);
  EXPECT_NE(Output("pdftotext '" + file + "' -").find("123456"), std::string::npos);
  EXPECT_EQ(fs::remove_all(dir_ / "old.pdf"), 1u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 0)
      << "a temporary file was left";
}

}  // namespace
}  // namespace hydro::testing
