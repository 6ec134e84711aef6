// Station files: a station written and read back is the same station in every
// format; a file that does not fit is refused naming its sheet and cell; the
// files of other producers open; hostile files are refused as workbooks are.
#include "workbook/read/station_file.h"

#include <gtest/gtest.h>

#include "tables/errors.h"
#include "tables/number_text.h"
#include "workbook/fixture_files.h"
#include "workbook/read/workbook_reader.h"
#include "workbook/sheet_grid.h"
#include "workbook/write/station_book.h"

namespace hydro {
namespace {

using testing::ScratchDir;

// Two units with zones and a repair mark, a flow missing, numbers that need
// every digit NumberText keeps.
Station ZonedStation(int limitsMode) {
  Station s;
  // The four power points are written to row 0 of the first sheet, one per column, so 20000.5 at
  // index 2 is what the round-trip test later reads at At(0, 2).
  s.powerPoints = {0, 10000, 20000.5, 30000};
  s.step = 250;
  s.limitsMode = limitsMode;
  s.units.resize(2);
  // Unit 1 has no flow at the fourth point, so its cell (row 1, column 3) must come back empty and
  // the flow must come back as std::nullopt, not as zero.
  s.units[0].flow = {9.5, 21.25, 33.125, std::nullopt};
  // The twelve-digit flow is read back at At(2, 1), which is unit 2 at point 2. Exact equality
  // there shows no digits were lost on the way through either format.
  s.units[1].flow = {8, 20.123456789012, 31, 44.5};
  for (StationUnit& u : s.units) {
    // A negative mode leaves pmin, pmax and head at their defaults, so mode -1 checks that
    // untouched limits also survive the round trip.
    if (limitsMode < 0) continue;
    u.pmin = 1000;
    u.pmax = 30000;
    u.head = 85.5;
  }
  // Only mode 1 gives the units different Pmax values; the settings sheet then names the mode
  // "разные", which SheetsHaveTheirNamesAndHeadings reads at row 5.
  if (limitsMode == 1) s.units[1].pmax = 25000;
  // These make three zones in all, so the zones sheet has a heading row and three zone rows
  // (RowCount 4). Unit 2's repair mark appears as "да" in column 4 of its units-sheet row.
  s.units[0].restriction.zones = {{2000, 4000}, {12000.5, 15000}};
  s.units[1].restriction.zones = {{5000, 6000}};
  s.units[1].restriction.inRepair = true;
  return s;
}

// Fields are compared one by one with exact equality, doubles included, because writing and
// reading must reproduce every value exactly.
void ExpectSameStation(const Station& a, const Station& b) {
  EXPECT_EQ(a.powerPoints, b.powerPoints);
  EXPECT_EQ(a.step, b.step);
  EXPECT_EQ(a.limitsMode, b.limitsMode);
  // ASSERT rather than EXPECT, so that a shorter b.units is never indexed below. A failed ASSERT
  // leaves only this helper, not the calling test.
  ASSERT_EQ(a.UnitCount(), b.UnitCount());
  for (int u = 0; u < a.UnitCount(); ++u) {
    const StationUnit& x = a.units[u];
    const StationUnit& y = b.units[u];
    EXPECT_EQ(x.flow, y.flow) << "unit " << u + 1;
    EXPECT_EQ(x.pmin, y.pmin) << "unit " << u + 1;
    EXPECT_EQ(x.pmax, y.pmax) << "unit " << u + 1;
    EXPECT_EQ(x.head, y.head) << "unit " << u + 1;
    EXPECT_EQ(x.restriction.inRepair, y.restriction.inRepair) << "unit " << u + 1;
    // This ASSERT guards the indexing of y's zones in the loop that follows.
    ASSERT_EQ(x.restriction.zones.size(), y.restriction.zones.size()) << "unit " << u + 1;
    for (std::size_t z = 0; z < x.restriction.zones.size(); ++z) {
      EXPECT_EQ(x.restriction.zones[z].from, y.restriction.zones[z].from);
      EXPECT_EQ(x.restriction.zones[z].to, y.restriction.zones[z].to);
    }
  }
}

// Three limit modes times two formats make six round trips. The file name repeats across modes, so
// each pass overwrites the file of the previous mode.
TEST(StationFile, ComesBackTheSameInEveryFormatAndMode) {
  ScratchDir dir;
  for (int mode = -1; mode <= 1; ++mode) {
    for (const char* name : {"station.xlsx", "station.xls"}) {
      SCOPED_TRACE(std::string(name) + ", limits mode " + std::to_string(mode));
      const Station station = ZonedStation(mode);
      const std::string path = dir.Path(name);
      const StoreResult stored = StationBook(station).Store(path);
      ASSERT_TRUE(stored.ok) << stored.reason;
      // The same file is then opened a second way, by the plain first-sheet reader, to check the
      // layout independently of ReadStationFile.
      ExpectSameStation(station, ReadStationFile(path));
      // The first sheet is the characteristics, as the ordinary load reads it.
      const SheetValues first = ReadFirstSheet(path);
      // At(row, column): row 0 holds the power points and row u + 1 holds the flows of unit u. So
      // (0,2) is point 3, (2,1) is unit 2 at point 2, and (1,3) is unit 1's missing fourth flow.
      EXPECT_EQ(first.At(0, 2).number, 20000.5);
      EXPECT_EQ(first.At(2, 1).number, 20.123456789012);
      EXPECT_EQ(first.At(1, 3).kind, CellKind::kEmpty);
    }
  }
}

// The station sheets are checked in a fixed order: characteristics, units, zones, then settings.
// In the units sheet, column 3 is the head heading and column 4 is the repair mark. In the
// settings sheet, row 1 holds the format version (1 without a family) and row 5 holds the limits
// mode.
TEST(StationFile, SheetsHaveTheirNamesAndHeadings) {
  ScratchDir dir;
  ASSERT_TRUE(StationBook(ZonedStation(1)).Store(dir.Path("s.xlsx")).ok);
  const std::vector<NamedSheet> sheets = ReadAllSheets(dir.Path("s.xlsx"));
  ASSERT_EQ(sheets.size(), 4u);
  EXPECT_EQ(sheets[0].name, "Характеристики");
  EXPECT_EQ(sheets[1].name, "Агрегаты");
  EXPECT_EQ(sheets[2].name, "Запретные зоны");
  EXPECT_EQ(sheets[3].name, "Настройки");
  EXPECT_EQ(sheets[1].values.At(0, 3).text, "H (м)");
  EXPECT_EQ(sheets[1].values.At(2, 4).text, "да");
  EXPECT_EQ(sheets[2].values.RowCount(), 4);  // headings and three zones
  EXPECT_EQ(sheets[3].values.At(1, 0).text, "Версия формата");
  EXPECT_EQ(sheets[3].values.At(1, 1).number, 1);
  EXPECT_EQ(sheets[3].values.At(5, 1).text, "разные");
}

// --- refusals ---------------------------------------------------------------

using testing::Rows;
using testing::Sheet;

// The smallest station text that is accepted: two units, three points at powers 0, 10 and 20, a
// step of 10, and different limits. Each refusal case changes one cell or row of a fresh copy.
struct Book {
  Rows characteristics = {{"0", "10", "20"}, {"5", "10", "20"}, {"5", "12", "16"}};
  Rows units = {{"Агрегат", "Pmin", "Pmax", "H (м)", "В ремонте"},
                {"1", "0", "20", "100", "нет"},
                {"2", "0", "20", "100", "нет"}};
  Rows zones = {{"Агрегат", "От", "До"}};
  Rows settings = {{"Параметр", "Значение"},    {"Версия формата", "1"},
                   {"Число агрегатов", "2"},    {"Число точек", "3"},
                   {"Дискретность шага", "10"}, {"Ограничения", "разные"}};
  // The sheets are built in the writer's order. HandWrittenVariantsAreTaken reorders them to show
  // that the reader finds each sheet by its name.
  std::vector<NamedSheet> Sheets() const {
    return {Sheet("Характеристики", characteristics), Sheet("Агрегаты", units),
            Sheet("Запретные зоны", zones), Sheet("Настройки", settings)};
  }
};

// Returns the EWorkbookError message, or "" when the sheets are accepted. Any other exception type
// escapes and fails the test. The file name is passed only so that it appears in the message
// prefix.
std::string Refusal(const std::vector<NamedSheet>& sheets) {
  try {
    StationFromSheets(sheets, "ст.xlsx");
  } catch (const EWorkbookError& e) {
    return e.what();
  }
  return "";
}

TEST(StationFile, AFileThatDoesNotFitIsRefusedNamingTheSheetAndCell) {
  // The unchanged Book must be accepted, so each case's refusal comes only from its own change.
  ASSERT_EQ(Refusal(Book().Sheets()), "");
  // change is a captureless lambda decayed to a function pointer. says is a substring expected in
  // the message; an empty says marks the one case whose full message is compared instead.
  const struct {
    const char* what;
    void (*change)(Book&);
    const char* says;
  } cases[] = {
      {"no settings sheet", [](Book& b) { b.settings.clear(); }, ""},
      {"units disagree", [](Book& b) { b.settings[2][1] = "3"; },
       "лист «Агрегаты»: строк агрегатов 2, а по листу «Настройки» агрегатов 3"},
      {"points disagree", [](Book& b) { b.settings[3][1] = "2"; },
       "лист «Характеристики», ячейка C1: значение вне таблицы характеристик"},
      {"a power missing", [](Book& b) { b.characteristics[0][1] = ""; },
       "лист «Характеристики», ячейка B1: не указано: мощность точки 2"},
      {"a flow no number", [](Book& b) { b.characteristics[2][2] = "abc"; },
       "лист «Характеристики», ячейка C3: расход агрегата 2 в точке 3 — не число («abc»)"},
      {"a flow too many", [](Book& b) { b.characteristics[1].push_back("30"); },
       "лист «Характеристики», ячейка D2: значение вне таблицы"},
      {"a Pmax missing", [](Book& b) { b.units[2][2] = ""; },
       "лист «Агрегаты», ячейка C3: не указано: Pmax агрегата 2"},
      {"a head no number", [](Book& b) { b.units[1][3] = "сто"; },
       "лист «Агрегаты», ячейка D2: напор агрегата 1 — не число («сто»)"},
      {"units out of order", [](Book& b) { b.units[2][0] = "3"; },
       "лист «Агрегаты», ячейка A3: в строке 3 должен стоять агрегат 2"},
      {"a repair mark unknown", [](Book& b) { b.units[1][4] = "может быть"; },
       "лист «Агрегаты», ячейка E2: отметка ремонта — «может быть»"},
      {"same limits differ",
       [](Book& b) {
         // Switching to equal limits alone still passes, because both Pmax values are 20. Unit 2's
         // Pmax of 25 then differs, and it is refused at C3: row 3 is unit 2 and column C is Pmax.
         b.settings[5][1] = "одинаковые";
         b.units[2][2] = "25";
       },
       "лист «Агрегаты», ячейка C3: при ограничениях «одинаковые» Pmax агрегата 2"},
      {"a zone of no unit",
       [](Book& b) {
         // The first data row of the zones sheet is row 2. A zone for unit 3 is refused at A2
         // because the station has only two units.
         b.zones.push_back({"3", "1", "2"});
       },
       "лист «Запретные зоны», ячейка A2: агрегата 3 нет на станции"},
      {"a zone backwards",
       [](Book& b) {
         // Start 5 and end 2: the end must be greater, so the refusal points at the end cell C2
         // and names both numbers.
         b.zones.push_back({"1", "5", "2"});
       },
       "лист «Запретные зоны», ячейка C2: конец зоны (2) должен быть больше начала (5)"},
      {"a step out of range", [](Book& b) { b.settings[4][1] = "0"; },
       "лист «Настройки», ячейка B5: дискретность шага — 0, а нужно целое число от 1 до 10000"},
      {"a count not whole", [](Book& b) { b.settings[2][1] = "2,5"; },
       "лист «Настройки», ячейка B3: число агрегатов — 2,5"},
      {"a newer version", [](Book& b) { b.settings[1][1] = "3"; },
       "лист «Настройки», ячейка B2: версия формата 3 новее той, что читает эта программа (2)"},
      {"a family file named in version 1",
       [](Book& b) {
         // The settings sheet has six rows, so an appended parameter lands in row 7 (A7). The
         // family-file parameter is refused because the version is still 1.
         b.settings.push_back({"Файл семейства", "ф.xlsx"});
       },
       "ячейка A7: параметр «Файл семейства» бывает только в версии формата 2"},
      {"an unknown setting",
       [](Book& b) {
         // An unrecognised parameter name is refused at its own cell, A7, not at the value in B7.
         b.settings.push_back({"Цвет", "синий"});
       },
       "лист «Настройки», ячейка A7: неизвестный параметр «Цвет»"},
      {"a setting missing", [](Book& b) { b.settings.pop_back(); },
       "лист «Настройки»: нет строки «Ограничения» в столбце A"},
      {"a mode unknown", [](Book& b) { b.settings[5][1] = "всякие"; },
       "лист «Настройки», ячейка B6: ограничения — «всякие»"},
  };
  // A fresh Book for each case, so the changes never add up.
  for (const auto& c : cases) {
    Book book;
    c.change(book);
    std::vector<NamedSheet> sheets = book.Sheets();
    // A cleared settings table is dropped entirely; Sheets() puts it last. The reader then meets a
    // missing sheet rather than an empty one.
    if (book.settings.empty()) sheets.pop_back();
    const std::string message = Refusal(sheets);
    // rfind with position 0 is a starts-with test, so every other refusal must also carry the
    // common prefix naming the file.
    if (*c.says == '\0') {
      EXPECT_EQ(message, "Файл станции «ст.xlsx» не подходит: в нём нет листа «Настройки»");
    } else {
      EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
      EXPECT_EQ(message.rfind("Файл станции «ст.xlsx» не подходит: ", 0), 0u) << message;
    }
  }
}

TEST(StationFile, HandWrittenVariantsAreTaken) {
  Book book;
  // Unit 1 loses its point-3 flow; the shorter row is read as std::nullopt at index 2, not
  // refused.
  book.characteristics[1].pop_back();   // no flow at the last point
  book.units[1][4] = "да";              // in repair
  // An empty repair mark is taken as not in repair.
  book.units[2][4] = "";                // no mark: not in repair
  book.characteristics[2][1] = "12.0";  // a text with a decimal point
  // The empty row between the two zones is skipped, so unit 2 ends with exactly two zones, the
  // second starting at 11.
  book.zones = {{"Агрегат", "От", "До"}, {"2", "3", "7"}, {}, {"2", "11", "13"}};
  std::vector<NamedSheet> sheets = book.Sheets();
  // The units and settings sheets trade places. Reading still works, which shows sheets are found
  // by name, not by position.
  std::swap(sheets[1], sheets[3]);  // sheets are found by name
  const Station s = StationFromSheets(sheets, "ст.xlsx");
  EXPECT_EQ(s.units[0].flow[2], std::nullopt);
  EXPECT_EQ(s.units[1].flow[1], 12.0);
  EXPECT_TRUE(s.units[0].restriction.inRepair);
  EXPECT_FALSE(s.units[1].restriction.inRepair);
  ASSERT_EQ(s.units[1].restriction.zones.size(), 2u);
  EXPECT_EQ(s.units[1].restriction.zones[1].from, 11);
  EXPECT_EQ(s.step, 10);
}

// --- the family of characteristics in use ------------------------------------

// The family ZonedStation's flows could have been derived from; a head named
// as a user named it ("78.5"), a flow blank at one head only.
HeadFamily ZonedFamily() {
  // Both heads use the same power points as ZonedStation. Unit 1 at head 92 lacks its last flow,
  // which checks that a blank survives in a family sheet too.
  const std::vector<double> points = {0, 10000, 20000.5, 30000};
  return HeadFamily({
      {"92", 92, points, {{9, 20, 31.125, std::nullopt}, {7.5, 19, 30, 43}}},
      {"78.5", 78.5, points, {{11, 24, 37.5, 50}, {9, 21.5, 33, 47}}},
  });
}

TEST(StationFile, KeepsTheFamilyInUseAndRisesItsVersionOnlyThen) {
  ScratchDir dir;
  const HeadFamily family = ZonedFamily();
  const StationFamily inUse{family, "семейство.xlsx"};
  for (const char* name : {"station.xlsx", "station.xls"}) {
    SCOPED_TRACE(name);
    const Station station = ZonedStation(1);
    const std::string path = dir.Path(name);
    // Passing a family makes the writer store format version 2 and add one sheet per head after
    // the four station sheets.
    ASSERT_TRUE(StationBook(station, &inUse).Store(path).ok);
    const StationFileContents back = ReadStationFileContents(path);
    ExpectSameStation(station, back.station);
    ASSERT_TRUE(back.family);
    EXPECT_EQ(back.familyFile, "семейство.xlsx");
    // Sheets are compared in order. The file holds "Напор 78.5" before "Напор 92", although
    // ZonedFamily lists 92 first, yet the read-back order still matches family.Sheets().
    ASSERT_EQ(back.family->Sheets().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(back.family->Sheets()[i].name, family.Sheets()[i].name);
      EXPECT_EQ(back.family->Sheets()[i].head, family.Sheets()[i].head);
      EXPECT_EQ(back.family->Sheets()[i].powerPoints, family.Sheets()[i].powerPoints);
      EXPECT_EQ(back.family->Sheets()[i].flows, family.Sheets()[i].flows);
    }
    const std::vector<NamedSheet> sheets = ReadAllSheets(path);
    ASSERT_EQ(sheets.size(), 6u);
    EXPECT_EQ(sheets[3].values.At(1, 1).number, 2);  // the version
    // The family file name is a seventh settings row, after the six rows that every station file
    // has.
    EXPECT_EQ(sheets[3].values.At(6, 0).text, "Файл семейства");
    EXPECT_EQ(sheets[4].name, "Напор 78.5");
    EXPECT_EQ(sheets[5].name, "Напор 92");
  }
  // Without a family: version 1, four sheets, as every earlier file.
  ASSERT_TRUE(StationBook(ZonedStation(1)).Store(dir.Path("plain.xlsx")).ok);
  const StationFileContents plain = ReadStationFileContents(dir.Path("plain.xlsx"));
  EXPECT_FALSE(plain.family);
  const std::vector<NamedSheet> sheets = ReadAllSheets(dir.Path("plain.xlsx"));
  ASSERT_EQ(sheets.size(), 4u);
  EXPECT_EQ(sheets[3].values.At(1, 1).number, 1);
  EXPECT_EQ(sheets[3].values.RowCount(), 6);
}

// A station with both a family in use and a day keeps both, each read back
// as written.
TEST(StationFile, KeepsTheFamilyAndTheDayTogether) {
  ScratchDir dir;
  const HeadFamily family = ZonedFamily();
  const StationFamily inUse{family, "семейство.xlsx"};
  Station station = ZonedStation(1);
  station.units[0].startCost = 1500;
  station.units[1].minRunning = 3;
  DayProfile day;
  // A day of three 30-minute intervals; power and labels each have one entry per interval.
  day.minutes = 30;
  day.power = {10000, 30000.5, 20000};
  day.labels = {"00:00", "00:30", "01:00"};
  // runningBefore and repair are per unit. Unit 1's repair list is empty, while unit 2 has one
  // flag per interval, so only repair[1] is compared after reading.
  day.runningBefore = {true, false};
  day.repair = {{}, {false, true, true}};
  ASSERT_TRUE(StationBook(station, &inUse, &day).Store(dir.Path("both.xlsx")).ok);
  const StationFileContents back = ReadStationFileContents(dir.Path("both.xlsx"));
  ExpectSameStation(station, back.station);
  EXPECT_EQ(back.station.units[0].startCost, 1500);
  EXPECT_EQ(back.station.units[1].minRunning, 3);
  ASSERT_TRUE(back.family);
  EXPECT_EQ(back.family->Sheets().size(), 2u);
  EXPECT_EQ(back.familyFile, "семейство.xlsx");
  EXPECT_EQ(back.day.minutes, 30);
  EXPECT_EQ(back.day.power, day.power);
  EXPECT_EQ(back.day.labels, day.labels);
  EXPECT_EQ(back.day.runningBefore, day.runningBefore);
  ASSERT_EQ(back.day.repair.size(), 2u);
  EXPECT_EQ(back.day.repair[1], day.repair[1]);
}

TEST(StationFile, AFamilyThatDoesNotFitTheStationIsRefusedNamingItsSheet) {
  // Version 2, so the two "Напор" sheets appended below are read as the family in use.
  const Rows settings = {{"Параметр", "Значение"},    {"Версия формата", "2"},
                         {"Число агрегатов", "2"},    {"Число точек", "3"},
                         {"Дискретность шага", "10"}, {"Ограничения", "разные"}};
  // The 80 sheet repeats the characteristics exactly. Each failure therefore comes from the 90
  // sheet, which is compared against the 80 sheet.
  const Rows at80 = {{"0", "10", "20"}, {"5", "10", "20"}, {"5", "12", "16"}};
  const struct {
    const char* what;
    Rows at90;
    const char* says;
  } cases[] = {
      {"other points",
       {{"0", "10", "25"}, {"5", "9", "18"}, {"5", "11", "15"}},
       "лист «Напор 90», ячейка C1: мощность 25, а на листе «Напор 80» — 20"},
      {"another unit count", {{"0", "10", "20"}, {"5", "9", "18"}}, "агрегатов"},
      {"a flow no number",
       {{"0", "10", "20"}, {"5", "9", "x"}, {"5", "11", "15"}},
       "лист «Напор 90», ячейка C2: расход агрегата 1 в точке 3 — не число"},
  };
  for (const auto& c : cases) {
    Book book;
    book.settings = settings;
    std::vector<NamedSheet> sheets = book.Sheets();
    sheets.push_back(Sheet("Напор 80", at80));
    sheets.push_back(Sheet("Напор 90", c.at90));
    std::string message;
    try {
      // Exception is caught rather than EWorkbookError. If the sheets are accepted, message stays
      // empty and the find below fails.
      StationFileFromSheets(sheets, "ст.xlsx");
    } catch (const Exception& e) {
      message = e.what();
    }
    EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
  }
  // Points that differ from the characteristics' on every family sheet.
  Book book;
  book.settings = settings;
  std::vector<NamedSheet> sheets = book.Sheets();
  // Here the two family sheets agree with each other but not with the characteristics. The refusal
  // names the first family sheet and its cell C1.
  const Rows other = {{"0", "10", "30"}, {"5", "10", "20"}, {"5", "12", "16"}};
  sheets.push_back(Sheet("Напор 80", other));
  sheets.push_back(Sheet("Напор 90", other));
  try {
    StationFileFromSheets(sheets, "ст.xlsx");
    ADD_FAILURE() << "points that differ from the characteristics were taken";
  } catch (const EWorkbookError& e) {
    EXPECT_NE(std::string(e.what()).find("лист «Напор 80», ячейка C1: точки мощности семейства "
                                         "должны совпадать с листом «Характеристики»"),
              std::string::npos)
        << e.what();
  }
}

// --- other producers and hostile files ----------------------------------------

std::string Corpus(const std::string& name) {
  // HYDRO_SOURCE_DIR is supplied by the build, so the corpus is read from the source tree rather
  // than the scratch directory.
  return std::string(HYDRO_SOURCE_DIR) + "/tests/workbook/interop/" + name;
}

TEST(StationFile, FilesOfOtherProducersOpen) {
  // Written by hand in each program: see interop/make_interop.py.
  for (const char* name :
       {"station_openpyxl.xlsx", "station_calc.xlsx", "station_calc.xls", "station_calc.ods"}) {
    SCOPED_TRACE(name);
    // All four files hold the same station, so one set of expectations covers every producer and
    // format, .ods included.
    const Station s = ReadStationFile(Corpus(name));
    EXPECT_EQ(s.powerPoints, (std::vector<double>{0, 10000, 20000}));
    ASSERT_EQ(s.UnitCount(), 2);
    EXPECT_EQ(s.units[0].flow, (std::vector<std::optional<double>>{9, 20.5, 31}));
    EXPECT_EQ(s.units[1].flow, (std::vector<std::optional<double>>{8, 21, std::nullopt}));
    EXPECT_EQ(s.units[1].pmax, 15000);
    EXPECT_EQ(s.units[0].head, 85);
    EXPECT_TRUE(s.units[1].restriction.inRepair);
    ASSERT_EQ(s.units[0].restriction.zones.size(), 2u);
    EXPECT_EQ(s.units[0].restriction.zones[1].to, 16000);
    EXPECT_EQ(s.step, 1000);
    EXPECT_EQ(s.limitsMode, 1);
  }
}

// Made by hand without the sheets that hold only what a station may go
// without: no sheet means none.
TEST(StationFile, FilesWithoutTheOptionalSheetsOpen) {
  // This file has no zones sheet, and every unit comes back with no zones.
  const Station s = ReadStationFile(Corpus("station_openpyxl_no_zones.xlsx"));
  ASSERT_EQ(s.UnitCount(), 2);
  EXPECT_EQ(s.units[1].flow, (std::vector<std::optional<double>>{8, 21, std::nullopt}));
  EXPECT_TRUE(s.units[1].restriction.inRepair);
  for (const StationUnit& unit : s.units) EXPECT_TRUE(unit.restriction.zones.empty());

  // With the optional sheets absent, start cost defaults to 0 and the minimum running and stopped
  // times default to 1. Repair comes back empty while reserve is still read.
  const StationFileContents day = ReadStationFileContents(Corpus("station_day_openpyxl.xlsx"));
  EXPECT_EQ(day.day.power, (std::vector<double>{15000, 30000}));
  EXPECT_EQ(day.day.reserve, (std::vector<double>{0, 2000}));
  EXPECT_EQ(day.day.runningBefore, (std::vector<bool>{false, false}));
  EXPECT_TRUE(day.day.repair.empty());
  for (const StationUnit& unit : day.station.units) {
    EXPECT_EQ(unit.startCost, 0);
    EXPECT_EQ(unit.minRunning, 1);
    EXPECT_EQ(unit.minStopped, 1);
    EXPECT_TRUE(unit.restriction.zones.empty());
  }
}

// Catches the base Exception, so any refusal while opening is returned as text; "" means the file
// opened.
std::string OpenError(const std::string& path) {
  try {
    ReadStationFile(path);
  } catch (const Exception& e) {
    return e.what();
  }
  return "";
}

TEST(StationFile, HostileFilesAreRefusedAsWorkbooksAre) {
  ScratchDir dir;
  ASSERT_TRUE(StationBook(ZonedStation(1)).Store(dir.Path("good.xlsx")).ok);
  // The bytes of a valid file, cut in half below to make a truncated archive.
  const std::string good = testing::ReadFile(dir.Path("good.xlsx"));

  // Cut short, and not a workbook at all.
  testing::WriteFile(dir.Path("cut.xlsx"), good.substr(0, good.size() / 2));
  testing::WriteFile(dir.Path("text.xlsx"), "Характеристики;Агрегаты\n1;2\n");
  // A truncated file is refused with its full path in guillemets.
  EXPECT_NE(OpenError(dir.Path("cut.xlsx")).find("«" + dir.Path("cut.xlsx") + "»"),
            std::string::npos);
  EXPECT_NE(OpenError(dir.Path("text.xlsx")).find("не является книгой"), std::string::npos)
      << OpenError(dir.Path("text.xlsx"));

  // A later sheet too large: its name is told, not "the first sheet".
  const std::string open =
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
  // This sheet has a single cell in row 300. It is added as "Агрегаты", and the refusal must name
  // that sheet rather than the first one.
  const std::string sheet =
      open + "<sheetData><row r=\"300\"><c r=\"A300\"><v>1</v></c></row></sheetData></worksheet>";
  std::vector<testing::ZipMember> members =
      testing::XlsxMembers("<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>2</v></c></row>");
  testing::AddXlsxSheet(members, "Агрегаты", sheet);
  testing::WriteMembers(dir.Path("tall.xlsx"), members);
  EXPECT_NE(OpenError(dir.Path("tall.xlsx")).find("Лист «Агрегаты» книги"), std::string::npos)
      << OpenError(dir.Path("tall.xlsx"));

  // More sheets than a station file has.
  std::vector<testing::ZipMember> many = testing::XlsxMembers("");
  // Together with the one sheet from XlsxMembers, this makes one more sheet than
  // kMaxWorkbookSheets. That must be refused before any sheet is read as a station sheet.
  for (int k = 0; k < kMaxWorkbookSheets; ++k)
    testing::AddXlsxSheet(many, "Лист" + std::to_string(k + 2), open + "<sheetData/></worksheet>");
  testing::WriteMembers(dir.Path("many.xlsx"), many);
  EXPECT_NE(OpenError(dir.Path("many.xlsx")).find("больше 16 листов"), std::string::npos)
      << OpenError(dir.Path("many.xlsx"));
}

}  // namespace
}  // namespace hydro
