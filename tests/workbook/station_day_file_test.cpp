// The day's schedule in files: the station file keeps a day (profile, start
// costs, minimum times, running before, repair windows) and gives it back the
// same; a file without one stays version 1; a profile kept by hand in a
// workbook or a .csv file is read by its headings; whatever does not fit is
// refused naming the sheet and the cell, never read as other numbers.
#include <gtest/gtest.h>

#include "tables/errors.h"
#include "workbook/fixture_files.h"
#include "workbook/read/day_profile_file.h"
#include "workbook/read/station_file.h"
#include "workbook/read/workbook_reader.h"
#include "workbook/sheet_grid.h"
#include "workbook/write/station_book.h"
#include "workbook/write/workbook_writer.h"

namespace hydro {
namespace {

using testing::Rows;
using testing::ScratchDir;
using testing::Sheet;

// Three identical units, each with one flow per power point (5, 12 and 21 at 0, 10 000 and 20 000
// kW). No day data is set, so each test adds only what it checks.
Station ThreeUnits() {
  Station s;
  s.powerPoints = {0, 10000, 20000};
  s.step = 1000;
  s.limitsMode = 0;
  s.units.resize(3);
  for (StationUnit& u : s.units) {
    u.flow = {5, 12, 21};
    u.pmax = 20000;
    u.head = 80;
  }
  return s;
}

// The empty second label, the fractional power and reserve, and the zero last power all have to
// survive a round trip unchanged. In `repair`, unit 1's empty vector means no windows, and the
// other units carry one flag per interval.
DayProfile FourIntervals() {
  DayProfile day;
  day.minutes = 15;
  day.labels = {"00:00", "", "00:30", "00:45"};
  day.power = {12000, 30000.5, 41000, 0};
  day.reserve = {0, 5000, 2500.25, 0};
  day.runningBefore = {true, false, true};
  day.repair = {{}, {false, true, true, false}, {true, false, false, true}};
  return day;
}

// Start cost, minimum running time and minimum stopped time are each set on a different unit, so a
// value read back into the wrong unit shows up.
TEST(StationDayFile, ADayComesBackTheSameInEveryFormat) {
  ScratchDir dir;
  Station station = ThreeUnits();
  station.units[0].startCost = 1500.5;
  station.units[1].minRunning = 3;
  station.units[2].minStopped = 2;
  const DayProfile day = FourIntervals();
  for (const char* name : {"day.xlsx", "day.xls"}) {
    SCOPED_TRACE(name);
    const StoreResult stored = StationBook(station, nullptr, &day).Store(dir.Path(name));
    ASSERT_TRUE(stored.ok) << stored.reason;
    const StationFileContents read = ReadStationFileContents(dir.Path(name));
    EXPECT_EQ(read.day.minutes, 15);
    EXPECT_EQ(read.day.labels, day.labels);
    EXPECT_EQ(read.day.power, day.power);
    EXPECT_EQ(read.day.reserve, day.reserve);
    EXPECT_EQ(read.day.runningBefore, day.runningBefore);
    EXPECT_EQ(read.day.repair, (std::vector<std::vector<bool>>{
                                   {}, {false, true, true, false}, {true, false, false, true}}));
    for (int u = 0; u < 3; ++u) {
      EXPECT_EQ(read.station.units[u].startCost, station.units[u].startCost) << u + 1;
      EXPECT_EQ(read.station.units[u].minRunning, station.units[u].minRunning) << u + 1;
      EXPECT_EQ(read.station.units[u].minStopped, station.units[u].minStopped) << u + 1;
    }
    EXPECT_EQ(read.station.units[2].flow, station.units[2].flow);
  }
  const std::vector<NamedSheet> sheets = ReadAllSheets(dir.Path("day.xlsx"));
  ASSERT_EQ(sheets.size(), 7u);
  EXPECT_EQ(sheets[3].values.At(1, 1).number, 2);  // the version
  EXPECT_EQ(sheets[4].name, "Суточный график");
  EXPECT_EQ(sheets[5].name, "Пуски агрегатов");
  EXPECT_EQ(sheets[6].name, "Ремонтные окна");
  // Unit 2's flags {false, true, true, false} make one window, intervals 2–3. Unit 3's {true,
  // false, false, true} make two, 1–1 and 4–4. Unit 1 has none, so with the heading that is 4
  // rows.
  EXPECT_EQ(sheets[6].values.RowCount(), 4);  // headings, 2: 2-3, 3: 1-1 and 4-4
}

// An empty profile adds no day sheets, leaving the four base sheets and format version 1. Reading
// such a file gives no intervals and the default 60-minute length.
TEST(StationDayFile, WithoutADayTheFileStaysVersionOne) {
  ScratchDir dir;
  const DayProfile none;  // no intervals, every unit stopped before
  ASSERT_TRUE(StationBook(ThreeUnits(), nullptr, &none).Store(dir.Path("s.xlsx")).ok);
  const std::vector<NamedSheet> sheets = ReadAllSheets(dir.Path("s.xlsx"));
  ASSERT_EQ(sheets.size(), 4u);
  EXPECT_EQ(sheets[3].values.At(1, 1).number, 1);
  const StationFileContents read = ReadStationFileContents(dir.Path("s.xlsx"));
  EXPECT_TRUE(read.day.power.empty());
  EXPECT_EQ(read.day.minutes, 60);
  // A start cost alone is a day to keep.
  Station costly = ThreeUnits();
  costly.units[1].startCost = 10;
  EXPECT_TRUE(HasDay(costly, none));
  EXPECT_FALSE(HasDay(ThreeUnits(), none));
}

// --- refusals ---------------------------------------------------------------

struct DayBook {
  // A version-2 station book that is accepted as it stands. Each field holds one sheet's rows, and
  // each refusal case changes one field. `Sheets` fixes the sheet order, so the day sheet is at
  // index 4.
  Rows characteristics = {{"0", "10", "20"}, {"5", "10", "20"}, {"5", "12", "16"}};
  Rows units = {{"Агрегат", "Pmin", "Pmax", "H (м)", "В ремонте"},
                {"1", "0", "20", "100", "нет"},
                {"2", "0", "20", "100", "нет"}};
  Rows zones = {{"Агрегат", "От", "До"}};
  Rows settings = {{"Параметр", "Значение"},       {"Версия формата", "2"},
                   {"Число агрегатов", "2"},       {"Число точек", "3"},
                   {"Дискретность шага", "10"},    {"Ограничения", "разные"},
                   {"Длина интервала (мин)", "30"}};
  Rows day = {{"Интервал", "Время", "Мощность (кВт)", "Резерв (кВт)"},
              {"1", "00:00", "20", ""},
              {"2", "00:30", "30", "5"},
              {"3", "01:00", "10", ""}};
  Rows dayUnits = {{"Агрегат", "Стоимость пуска (м3)", "Мин. работа", "Мин. простой", "В работе"},
                   {"1", "100", "2", "1", "да"},
                   {"2", "0", "1", "3", "нет"}};
  Rows windows = {{"Агрегат", "С интервала", "По интервал"}, {"2", "2", "3"}};
  std::vector<NamedSheet> Sheets() const {
    return {Sheet("Характеристики", characteristics),
            Sheet("Агрегаты", units),
            Sheet("Запретные зоны", zones),
            Sheet("Настройки", settings),
            Sheet("Суточный график", day),
            Sheet("Пуски агрегатов", dayUnits),
            Sheet("Ремонтные окна", windows)};
  }
};

// Returns "" when the sheets are accepted, and otherwise the refusal message, whose prefix names
// the file as "ст.xlsx".
std::string Refusal(const std::vector<NamedSheet>& sheets) {
  try {
    StationFileFromSheets(sheets, "ст.xlsx");
  } catch (const EWorkbookError& e) {
    return e.what();
  }
  return "";
}

// An empty reserve cell reads as 0, and the "да"/"нет" cells give running-before flags. Unit 1 has
// no window row, so its repair vector is empty. Unit 2's window 2–3 over three intervals gives
// {false, true, true}.
TEST(StationDayFile, AHandWrittenDayIsRead) {
  const StationFileContents read = StationFileFromSheets(DayBook().Sheets(), "ст.xlsx");
  EXPECT_EQ(read.day.minutes, 30);
  EXPECT_EQ(read.day.power, (std::vector<double>{20, 30, 10}));
  EXPECT_EQ(read.day.reserve, (std::vector<double>{0, 5, 0}));
  EXPECT_EQ(read.day.labels, (std::vector<std::string>{"00:00", "00:30", "01:00"}));
  EXPECT_EQ(read.day.runningBefore, (std::vector<bool>{true, false}));
  EXPECT_EQ(read.day.repair, (std::vector<std::vector<bool>>{{}, {false, true, true}}));
  EXPECT_EQ(read.station.units[0].startCost, 100);
  EXPECT_EQ(read.station.units[0].minRunning, 2);
  EXPECT_EQ(read.station.units[1].minStopped, 3);
}

// Row and column indices in the `Rows` map to cell names as letter from the column and row plus
// one. For example, `day[2][2]` is cell C3, and because row 1 holds the headings it is interval 2.
TEST(StationDayFile, ADayThatDoesNotFitIsRefusedNamingTheSheetAndCell) {
  const struct {
    const char* what;
    void (*change)(DayBook&);
    const char* says;
  } cases[] = {
      {"a day sheet missing", [](DayBook& b) { b.day.clear(); },
       "в нём нет листа «Суточный график»"},
      {"no interval length", [](DayBook& b) { b.settings.pop_back(); },
       "лист «Настройки»: нет строки «Длина интервала (мин)» в столбце A"},
      {"an interval length in version 1", [](DayBook& b) { b.settings[1][1] = "1"; },
       "лист «Настройки», ячейка A7: параметр «Длина интервала (мин)» бывает только в версии "
       "формата 2"},
      {"an interval length out of range", [](DayBook& b) { b.settings[6][1] = "0"; },
       "лист «Настройки», ячейка B7: длина интервала — 0, а нужно целое число от 1 до 1440"},
      {"a power no number", [](DayBook& b) { b.day[2][2] = "тридцать"; },
       "лист «Суточный график», ячейка C3: мощность интервала 2 — не число («тридцать»)"},
      {"a power missing", [](DayBook& b) { b.day[3][2] = ""; },
       "лист «Суточный график», ячейка C4: не указано: мощность интервала 3"},
      {"a power negative", [](DayBook& b) { b.day[1][2] = "-5"; },
       "лист «Суточный график», ячейка C2: мощность интервала 1 не может быть отрицательной"},
      {"a reserve negative", [](DayBook& b) { b.day[2][3] = "-1"; },
       "лист «Суточный график», ячейка D3: резерв интервала 2 не может быть отрицательным"},
      {"intervals out of order", [](DayBook& b) { b.day[2][0] = "5"; },
       "лист «Суточный график», ячейка A3: в строке 3 должен стоять интервал 2"},
      {"a value right of the table", [](DayBook& b) { b.day[1].push_back("7"); },
       "лист «Суточный график», ячейка E2: лишнее значение справа от столбца D"},
      {"unit rows disagree", [](DayBook& b) { b.dayUnits.pop_back(); },
       "лист «Пуски агрегатов»: строк агрегатов 1, а по листу «Настройки» агрегатов 2"},
      {"a start cost negative", [](DayBook& b) { b.dayUnits[2][1] = "-3"; },
       "лист «Пуски агрегатов», ячейка B3: стоимость пуска агрегата 2 не может быть "
       "отрицательной"},
      {"a minimum time not whole", [](DayBook& b) { b.dayUnits[1][2] = "1,5"; },
       "лист «Пуски агрегатов», ячейка C2: наименьшее время работы агрегата 1 — 1,5, а нужно "
       "целое число от 1 до 200"},
      {"a minimum time zero", [](DayBook& b) { b.dayUnits[2][3] = "0"; },
       "лист «Пуски агрегатов», ячейка D3: наименьшее время простоя агрегата 2 — 0"},
      {"running before unknown", [](DayBook& b) { b.dayUnits[1][4] = "иногда"; },
       "лист «Пуски агрегатов», ячейка E2: работа до начала суток агрегата 1 — «иногда»"},
      {"a window of no unit", [](DayBook& b) { b.windows[1][0] = "3"; },
       "лист «Ремонтные окна», ячейка A2: агрегата 3 нет на станции"},
      {"a window past the day", [](DayBook& b) { b.windows[1][2] = "4"; },
       "лист «Ремонтные окна», ячейка C2: последний интервал ремонта — 4, а нужно целое число "
       "от 1 до 3"},
      {"a window backwards",
       [](DayBook& b) {
         // Last interval 2 before first interval 3, a window that runs backwards.
         b.windows[1] = {"2", "3", "2"};
       },
       "лист «Ремонтные окна», ячейка C2: последний интервал ремонта (2) раньше первого (3)"},
  };
  // The untouched book must be accepted first; otherwise a case could match a message caused by
  // something other than its own change.
  ASSERT_EQ(Refusal(DayBook().Sheets()), "");
  for (const auto& c : cases) {
    DayBook book;
    c.change(book);
    std::vector<NamedSheet> sheets = book.Sheets();
    // `Sheet` would still turn the cleared rows into a 1×1 sheet, so the day sheet is removed from
    // the list to make it truly missing.
    if (book.day.empty()) sheets.erase(sheets.begin() + 4);
    const std::string message = Refusal(sheets);
    EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
    // rfind starting at position 0 matches only at the start, so this checks the message begins
    // with the file prefix.
    EXPECT_EQ(message.rfind("Файл станции «ст.xlsx» не подходит", 0), 0u) << message;
  }
}

// --- a profile kept by hand -----------------------------------------------------

TEST(DayProfileFile, ColumnsAreFoundByTheirHeadings) {
  // Reserve before power, a time of day kept as a number, an interval column.
  NamedSheet sheet = Sheet("График", {{"Интервал", "Резерв, кВт", "Время", "Мощность (кВт)"},
                                      {"1", "", "", "15000"},
                                      {"2", "3000", "", "25000,5"}});
  // A time of day kept as a fraction of a day: 0.3125 × 24 = 7.5 hours. It fills cell C2, which
  // `Sheet` left empty because its text was "".
  sheet.values.SetNumber(1, 2, 0.3125);  // 07:30
  sheet.values.SetText(2, 2, CellKind::kText, "08:00");
  // The headings are matched whatever their order. A profile sheet has no interval length, so the
  // minutes fall back to 60.
  const DayProfile day = DayProfileFromSheet(sheet, "g.xlsx");
  EXPECT_EQ(day.power, (std::vector<double>{15000, 25000.5}));
  EXPECT_EQ(day.reserve, (std::vector<double>{0, 3000}));
  EXPECT_EQ(day.labels, (std::vector<std::string>{"07:30", "08:00"}));
  EXPECT_EQ(day.minutes, 60);

  // A sheet with no headings is read as a single column of powers, so labels and reserve stay
  // empty.
  const DayProfile bare = DayProfileFromSheet(Sheet("1", {{"100"}, {"200"}, {"300"}}), "g.xlsx");
  EXPECT_EQ(bare.power, (std::vector<double>{100, 200, 300}));
  EXPECT_TRUE(bare.labels.empty());
  EXPECT_TRUE(bare.reserve.empty());
}

// Fields are separated by semicolons, and the quoted "13000,5" keeps its decimal comma inside one
// field.
TEST(DayProfileFile, ACsvFileKeepsItsLabels) {
  ScratchDir dir;
  testing::WriteFile(dir.Path("day.csv"),
                     "Время;Мощность;Резерв\n00:00;12000;0\n01:00;\"13000,5\";500\n");
  const DayProfile day = ReadDayProfile(dir.Path("day.csv"));
  EXPECT_EQ(day.labels, (std::vector<std::string>{"00:00", "01:00"}));
  EXPECT_EQ(day.power, (std::vector<double>{12000, 13000.5}));
  EXPECT_EQ(day.reserve, (std::vector<double>{0, 500}));

  // The same profile in a workbook's first sheet, through the reader process.
  WorkbookWriter book;
  // Here `Put` takes a sheet index, then row and column. The rows are written as texts, and the
  // reader must still take "12000" as a power.
  book.NameFirstSheet("График");
  const char* rows[][3] = {{"Время", "Мощность", "Резерв"}, {"00:00", "12000", "0"}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) book.Put(0, r, c, rows[r][c]);
  ASSERT_TRUE(book.Store(dir.Path("day.xlsx")).ok);
  const DayProfile fromBook = ReadDayProfile(dir.Path("day.xlsx"));
  EXPECT_EQ(fromBook.labels, (std::vector<std::string>{"00:00"}));
  EXPECT_EQ(fromBook.power, (std::vector<double>{12000}));
}

TEST(DayProfileFile, AProfileThatDoesNotFitIsRefusedNamingTheCell) {
  // 201 rows of "5" with no headings, so the first row past the limit is cell A201; the expected
  // message ties the limit to 200.
  Rows many(kMaxDayIntervals + 1, std::vector<std::string>{"5"});
  const struct {
    const char* what;
    Rows rows;
    const char* says;
  } cases[] = {
      {"two columns without headings",
       {{"100", "5"}, {"200"}},
       "ячейка B1: без заголовков график — один столбец мощностей"},
      {"a heading unknown",
       {{"Мощность", "Цена"}, {"100", "5"}},
       "ячейка B1: заголовок «Цена» не известен"},
      {"no power column", {{"Время", "Резерв"}, {"00:00", "5"}}, "нет столбца «Мощность»"},
      {"a column twice",
       {{"Мощность", "Мощность"}, {"1", "2"}},
       "ячейка B1: столбец «Мощность» указан второй раз"},
      {"a power no number",
       {{"Мощность"}, {"100"}, {"сто"}},
       "ячейка A3: мощность интервала 2 — не число («сто»)"},
      {"a power missing",
       {{"Время", "Мощность"}, {"00:00", "100"}, {"01:00", ""}},
       "ячейка B3: не указано: мощность интервала 2"},
      {"a power negative",
       {{"100"}, {"-1"}},
       "ячейка A2: мощность интервала 2 не может быть отрицательной"},
      {"an empty row between", {{"100"}, {""}, {"300"}}, "ячейка A2: пустая строка внутри графика"},
      {"a reserve negative",
       {{"Мощность", "Резерв"}, {"100", "-5"}},
       "ячейка B2: резерв интервала 1 не может быть отрицательным"},
      {"no intervals", {{"Мощность"}}, "в графике нет ни одного интервала"},
      {"too many intervals", many,
       "ячейка A201: интервалов 201, а программа принимает не "
       "больше 200"},
  };
  for (const auto& c : cases) {
    std::string message;
    try {
      DayProfileFromSheet(Sheet("Лист1", c.rows), "g.xlsx");
    } catch (const EWorkbookError& e) {
      message = e.what();
    }
    EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
    EXPECT_EQ(message.rfind("Суточный график «g.xlsx» не подходит: лист «Лист1»", 0), 0u)
        << message;
  }
}

}  // namespace
}  // namespace hydro
