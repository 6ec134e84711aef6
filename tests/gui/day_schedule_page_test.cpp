// The page "Суточный график" on screen: the example day opened with its
// station, typed edits, the plan with its table, summary and chart, plans
// refused for saving once the inputs changed, the workbook and the picture,
// a profile loaded from a .csv file, and the day kept in the station file.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/gui/day_schedule_view.h"
#include "app/results_save_command.h"
#include "main_window_fixture.h"
#include "workbook/read/station_file.h"
#include "workbook/read/workbook_reader.h"

namespace hydro::testing {
namespace {

using DayScheduleOnScreen = MainWindowOnScreen;

const std::string kDay = std::string(HYDRO_SOURCE_DIR) + "/examples/sample_day.xlsx";
const std::string kDayCsv = std::string(HYDRO_SOURCE_DIR) + "/examples/sample_day.csv";

std::string Cell(const QTableWidget& table, int row, int col) {
  const QTableWidgetItem* item = table.item(row, col);
  return item ? item->text().toStdString() : std::string();
}

// Enters a text into a cell of a QTableWidget as its editor commits it.
void TypeCell(QTableWidget& table, int row, int col, const QString& text) {
  table.item(row, col)->setText(text);
  QApplication::processEvents();
}

TEST_F(DayScheduleOnScreen, TheExampleDayIsPlannedShownSavedAndKept) {
  dialogs.ChooseFileName(kDay);
  ClickButton(Button::Button14);
  ASSERT_TRUE(dialogs.errorReports.empty()) << dialogs.errorReports[0];
  ClickTab(TabSheet7);
  EXPECT_EQ(window.Pages()->tabText(TabSheet7).toStdString(), "Суточный график");
  DayScheduleView& page = *window.DaySchedulePageView();
  QTableWidget& intervals = *page.IntervalsTable();
  QTableWidget& units = *page.UnitsTable();
  ASSERT_EQ(intervals.rowCount(), 24);
  EXPECT_EQ(Cell(intervals, 18, 0), "18:00");
  EXPECT_EQ(Cell(intervals, 18, 1), "460000");
  EXPECT_EQ(Cell(intervals, 0, 2), "20000");
  ASSERT_EQ(units.rowCount(), 4);
  EXPECT_EQ(Cell(units, 0, 0), "30000");
  EXPECT_EQ(Cell(units, 2, 1), "2");
  EXPECT_EQ(units.item(0, 3)->checkState(), Qt::Checked);
  EXPECT_EQ(units.item(2, 3)->checkState(), Qt::Unchecked);
  EXPECT_EQ(Cell(units, 3, 4), "");
  EXPECT_EQ(page.MinutesBox()->value(), 60);
  // A repair window typed for unit 4: 10:00 to 13:00.
  EXPECT_FALSE(form.inputsChanged);
  TypeCell(units, 3, 4, QStringLiteral("11-13"));
  EXPECT_EQ(form.daySchedule.units[3].repairWindows, "11-13");
  EXPECT_TRUE(form.inputsChanged);  // the station file's day changed
  EXPECT_EQ(window.windowTitle().toStdString(),
            "Распределение нагрузки между агрегатами ГЭС — sample_day.xlsx *");
  EXPECT_FALSE(page.SaveWorkbookButton()->isEnabled());

  QTest::mouseClick(page.PlanButton(), Qt::LeftButton);
  ASSERT_TRUE(dialogs.errorReports.empty()) << dialogs.errorReports[0];
  QTableWidget& plan = *page.PlanTable();
  ASSERT_EQ(plan.rowCount(), 24);
  EXPECT_EQ(Cell(plan, 18, 2), "460000");
  for (int t = 10; t <= 12; ++t) EXPECT_EQ(Cell(plan, t, 9), "0") << "unit 4 in repair";
  const std::string summary = page.Summary()->text().toStdString();
  EXPECT_NE(summary.find("План точный"), std::string::npos) << summary;
  EXPECT_NE(summary.find("Почасовой оптимум"), std::string::npos) << summary;
  // A window that is no interval is refused naming the unit.
  TypeCell(units, 2, 4, QStringLiteral("5-30"));
  QTest::mouseClick(page.PlanButton(), Qt::LeftButton);
  ASSERT_EQ(dialogs.errorReports.size(), 1u);
  EXPECT_NE(dialogs.errorReports[0].find("ремонтное окно агрегата 3 «5-30»: интервалы от 1 до 24"),
            std::string::npos)
      << dialogs.errorReports[0];
  dialogs.errorReports.clear();
  TypeCell(units, 2, 4, QString());
  EXPECT_TRUE(page.SaveWorkbookButton()->isEnabled());
  Snapshot("7_day_schedule");

  // An edit makes the plan older than the inputs: its saves are refused.
  TypeCell(intervals, 0, 1, QStringLiteral("140000"));
  EXPECT_EQ(form.daySchedule.power[0], "140000");
  const QTemporaryDir dir;  // of its own: the saves ask before replacing a file
  const QString folder = dir.path();
  dialogs.ChooseFileName((folder + "/day_plan.xlsx").toStdString());
  QTest::mouseClick(page.SaveWorkbookButton(), Qt::LeftButton);
  ASSERT_EQ(dialogs.errorReports.size(), 1u);
  EXPECT_NE(dialogs.errorReports[0].find("нажмите «Составить график»"), std::string::npos)
      << dialogs.errorReports[0];
  EXPECT_FALSE(QFile::exists(folder + "/day_plan.xlsx"));

  // A bad start cost is refused and the model keeps its value.
  TypeCell(units, 1, 0, QStringLiteral("много"));
  ASSERT_EQ(dialogs.errorReports.size(), 2u);
  EXPECT_NE(dialogs.errorReports[1].find("Стоимость пуска агрегата 2"), std::string::npos);
  EXPECT_EQ(form.daySchedule.units[1].startCost, 30000);
  EXPECT_EQ(Cell(units, 1, 0), "30000");

  QTest::mouseClick(page.PlanButton(), Qt::LeftButton);
  ASSERT_EQ(dialogs.errorReports.size(), 2u) << dialogs.errorReports.back();
  EXPECT_EQ(Cell(plan, 0, 2), "140000");
  QTest::mouseClick(page.SaveWorkbookButton(), Qt::LeftButton);
  ASSERT_FALSE(dialogs.informations.empty());
  EXPECT_EQ(dialogs.informations.back().text, kSaved);
  const std::vector<NamedSheet> book = ReadAllSheets((folder + "/day_plan.xlsx").toStdString());
  ASSERT_EQ(book.size(), 2u);
  EXPECT_EQ(book[0].values.At(1, 2).number, 140000);
  dialogs.ChooseFileName((folder + "/day_plan.png").toStdString());
  QTest::mouseClick(page.SavePictureButton(), Qt::LeftButton);
  ASSERT_EQ(dialogs.errorReports.size(), 2u) << dialogs.errorReports.back();
  QFile png(folder + "/day_plan.png");
  ASSERT_TRUE(png.open(QIODevice::ReadOnly));
  EXPECT_EQ(png.read(8), QByteArray("\x89PNG\r\n\x1a\n", 8));

  // The station saved keeps the day as it stands on the page.
  ClickTab(TabSheet1);
  dialogs.ChooseFileName((folder + "/day_station.xlsx").toStdString());
  ClickButton(Button::Button13);
  ASSERT_EQ(dialogs.errorReports.size(), 2u) << dialogs.errorReports.back();
  const StationFileContents kept =
      ReadStationFileContents((folder + "/day_station.xlsx").toStdString());
  EXPECT_EQ(kept.day.power.size(), 24u);
  EXPECT_EQ(kept.day.power[0], 140000);
  EXPECT_EQ(kept.day.labels[18], "18:00");
  EXPECT_EQ(kept.day.runningBefore, (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(kept.day.repair.at(3).at(11), true);
  EXPECT_EQ(kept.station.units[2].startCost, 25000);
  EXPECT_EQ(kept.station.units[0].minRunning, 2);
}

TEST_F(DayScheduleOnScreen, AProfileIsLoadedFromACsvFileAndRoundedToTheLevels) {
  dialogs.ChooseFileName(std::string(HYDRO_SOURCE_DIR) + "/examples/sample_station.xlsx");
  ClickButton(Button::Button14);
  ClickTab(TabSheet7);
  DayScheduleView& page = *window.DaySchedulePageView();
  dialogs.ChooseFileName(kDayCsv);
  QTest::mouseClick(page.LoadButton(), Qt::LeftButton);
  ASSERT_TRUE(dialogs.errorReports.empty()) << dialogs.errorReports[0];
  EXPECT_EQ(dialogs.fileDialogs.back(), FileDialog::ODDlg);
  ASSERT_EQ(page.IntervalsTable()->rowCount(), 24);
  EXPECT_EQ(Cell(*page.IntervalsTable(), 23, 1), "180000");

  // A power between the levels is refused naming the interval, then rounded.
  TypeCell(*page.IntervalsTable(), 2, 1, QStringLiteral("125000"));
  QTest::mouseClick(page.PlanButton(), Qt::LeftButton);
  ASSERT_EQ(dialogs.errorReports.size(), 1u);
  EXPECT_NE(dialogs.errorReports[0].find("Интервал 3 (02:00)"), std::string::npos)
      << dialogs.errorReports[0];
  EXPECT_EQ(page.PlanTable()->rowCount(), 0);
  page.RoundBox()->click();
  EXPECT_TRUE(form.daySchedule.roundToLevels);
  QTest::mouseClick(page.PlanButton(), Qt::LeftButton);
  ASSERT_EQ(dialogs.errorReports.size(), 1u) << dialogs.errorReports.back();
  EXPECT_EQ(Cell(*page.PlanTable(), 2, 2), "120000");
  EXPECT_NE(page.Summary()->text().toStdString().find("интервал 3 (02:00): 125000 → 120000"),
            std::string::npos)
      << page.Summary()->text().toStdString();
}

}  // namespace
}  // namespace hydro::testing
