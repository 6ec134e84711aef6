// A log of actual operation in files: its headings name the time, the units'
// loads and flows in any order and several spellings; times as texts or as
// the spreadsheet keeps them; «ремонт», empty cells; the same log from a
// .csv file and a workbook read through the reader process; whatever does not
// fit refused naming the sheet and the cell.
#include "workbook/read/actual_log_file.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/expect_error.h"
#include "tables/errors.h"
#include "workbook/fixture_files.h"
#include "workbook/sheet_grid.h"
#include "workbook/write/workbook_writer.h"

namespace hydro {
namespace {

using testing::ExpectError;
using testing::Rows;
using testing::ScratchDir;
using testing::Sheet;

// Headings are matched by content, not position. Units are numbered by the number in their
// heading, so loadColumns[0] is unit 1 in column D. Empty row 4 is skipped, so log.rows keeps
// sheet rows 2, 3 and 5.
TEST(ActualLogFile, ReadsHeadingsInAnyOrderAndSpelling) {
  const Rows rows = {
      {"Расход ГЭС, м3/с", "P2", "Дата и время", "Агрегат 1, кВт", "Q1", "ГА-3"},
      {"210,5", "40000", "01.03.2026 7:05", "50000", "100", "ремонт"},
      {"", "", "2026-03-01 07:10", "51000,5", "", "0"},
      {"", "", "", "", "", ""},
      {"", "0", "7:15", "0", "", "12000"},
  };
  // source is the prefix carried by this sheet's refusals: file and sheet, to which a cell is
  // added.
  const ActualLog log = ActualLogFromSheet(Sheet("Журнал", rows), "log.xlsx");
  EXPECT_EQ(log.source, "Журнал «log.xlsx» не подходит: лист «Журнал»");
  EXPECT_EQ(log.timeColumn, "C («Дата и время»)");
  ASSERT_EQ(log.Units(), 3);
  EXPECT_EQ(log.loadColumns[0], "D («Агрегат 1, кВт»)");
  EXPECT_EQ(log.loadColumns[1], "B («P2»)");
  EXPECT_EQ(log.loadColumns[2], "F («ГА-3»)");
  EXPECT_EQ(log.flowColumns[0], "E («Q1»)");
  EXPECT_EQ(log.flowColumns[1], "");
  EXPECT_EQ(log.stationFlowColumn, "A («Расход ГЭС, м3/с»)");
  // Records follow these rows: Load(record, unit) takes the unit from 1, and unitFlow is laid out
  // record * Units() + unit - 1.
  EXPECT_EQ(log.rows, (std::vector<int>{2, 3, 5}));
  // A date with a time, and a time alone (of day zero).
  EXPECT_EQ(log.seconds[1] - log.seconds[0], 300);
  // The bare "7:15" counts from day zero, 26100 s, and is not tied to the earlier rows' date.
  EXPECT_EQ(log.seconds[2], 7 * 3600 + 15 * 60);
  EXPECT_EQ(log.times[0], "01.03.2026 7:05");
  EXPECT_EQ(log.Load(0, 1), 50000);
  EXPECT_EQ(log.Load(1, 1), 51000.5);
  EXPECT_TRUE(std::isnan(log.Load(1, 2)));  // not logged
  // «ремонт» marks the unit in repair and gives a load of 0, while a plain "0" in the next record
  // does not set repair.
  EXPECT_TRUE(log.InRepair(0, 3));
  EXPECT_EQ(log.Load(0, 3), 0);
  EXPECT_FALSE(log.InRepair(1, 3));
  EXPECT_EQ(log.unitFlow[0 * 3 + 0], 100);
  EXPECT_TRUE(std::isnan(log.unitFlow[1 * 3 + 0]));
  EXPECT_EQ(log.stationFlow[0], 210.5);
  EXPECT_TRUE(std::isnan(log.stationFlow[1]));
}

// The map assigns unit numbers to headings by their exact text. Here it gives "Г-1 (ст.)" unit 1
// and "Турбина Б" unit 2, whatever their order in the sheet.
TEST(ActualLogFile, AMappedHeadingNamesItsUnit) {
  const Rows rows = {
      {"Время", "Г-1 (ст.)", "Турбина Б"}, {"0:00", "10", "20"}, {"0:05", "11", "21"}};
  const ActualLog log =
      ActualLogFromSheet(Sheet("s", rows), "log.csv", {{"Турбина Б", 2}, {"Г-1 (ст.)", 1}});
  ASSERT_EQ(log.Units(), 2);
  EXPECT_EQ(log.Load(1, 1), 11);
  EXPECT_EQ(log.Load(1, 2), 21);
}

// Both files hold the same log, except that the workbook keeps the second time as a number.
// ReadActualLog is given either file and must yield the same seconds and loads.
TEST(ActualLogFile, TheSameLogFromCsvAndFromAWorkbook) {
  ScratchDir dir;
  testing::WriteFile(dir.Path("day.csv"),
                     "Время;Агрегат 1;Агрегат 2\n00:00;75550;75550,5\n00:05;145900;ремонт\n");
  WorkbookWriter book;
  const Rows rows = {{"Время", "Агрегат 1", "Агрегат 2"},
                     {"00:00", "75550", "75550,5"},
                     {"00:05", "145900", "ремонт"}};
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      book.Put(static_cast<int>(r), static_cast<int>(c), rows[r][c]);
  // A time as the spreadsheet keeps it: a fraction of the day.
  book.PutNumber(2, 0, 5.0 / 24 / 60);
  ASSERT_TRUE(book.Store(dir.Path("day.xlsx")).ok);
  const ActualLog csv = ReadActualLog(dir.Path("day.csv"));
  const ActualLog xlsx = ReadActualLog(dir.Path("day.xlsx"));
  EXPECT_EQ(csv.seconds, xlsx.seconds);
  EXPECT_EQ(csv.seconds, (std::vector<std::int64_t>{0, 300}));
  EXPECT_EQ(xlsx.times[1], "0:05:00");
  for (const ActualLog* log : {&csv, &xlsx}) {
    EXPECT_EQ(log->Load(0, 2), 75550.5);
    EXPECT_TRUE(log->InRepair(1, 2));
  }
}

// Each message is the source prefix followed by the cell and the reason. A unit named twice, as
// "P1" then "Агрегат 1", is refused at the second heading, C1. "25:00" is refused as an hour out
// of range and 31.02 as a date that does not exist.
TEST(ActualLogFile, RefusesNamingTheCell) {
  struct Case {
    Rows rows;
    const char* message;
  };
  const char* start = "Журнал «log.csv» не подходит: лист «s», ячейка ";
  const Case cases[] = {
      {{{"Время", "Агрегат 1", "Напор"}, {"0:00", "1", "80"}},
       "C1: заголовок «Напор» не назван ни временем, ни агрегатом: нужны «Время», «Агрегат 1» "
       "(или «P1», «ГА-1»), «Q1» (или «Расход 1»), «Расход ГЭС»"},
      {{{"Время", "P1", "Агрегат 1"}, {"0:00", "1", "1"}}, "C1: агрегат 1 назван второй раз"},
      {{{"Время", "P1"}, {"0:00", "1"}, {"25:00", "1"}},
       "A3: «25:00» — не время (нужно «01.03.2026 7:05», «2026-03-01 07:05» или «7:05»)"},
      {{{"Время", "P1"}, {"31.02.2026 0:00", "1"}},
       "A2: «31.02.2026 0:00» — не время (нужно «01.03.2026 7:05», «2026-03-01 07:05» или "
       "«7:05»)"},
      {{{"Время", "P1"}, {"", "1"}}, "A2: нет времени записи"},
      {{{"Время", "P1"}, {"0:00", "много"}},
       "B2: нагрузка агрегата 1 в строке 2 — не число («много»)"},
  };
  for (const Case& c : cases)
    ExpectError<EWorkbookError>([&] { ActualLogFromSheet(Sheet("s", c.rows), "log.csv"); },
                                start + std::string(c.message));
  // With no load column at all there is no cell to name, so the message stops after the sheet.
  ExpectError<EWorkbookError>(
      [&] {
        ActualLogFromSheet(Sheet("s", {{"Время"}, {"0:00"}}), "log.csv");
      },
      "Журнал «log.csv» не подходит: лист «s»: нет ни одного столбца нагрузки агрегата "
      "(«Агрегат 1», «P1»)");
}

}  // namespace
}  // namespace hydro
