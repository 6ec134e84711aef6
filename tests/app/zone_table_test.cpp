// The forbidden zones and repair marks: the zone table's reading, the page's
// edits, and what the passes are given.
#include "app/zone_table.h"

#include <gtest/gtest.h>

#include "support/small_station.h"
#include "support/table_compare.h"
#include "support/test_window.h"
#include "tables/errors.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

using testing::CellsAre;
using testing::EnterSmallStation;
using testing::TestWindow;

using Rows = std::vector<std::vector<std::string>>;

// A zone table with the headings and these rows, as the window holds it.
TextTable ZoneTable(const Rows& rows) {
  // Builds a zone table without the window: kZoneCols columns and one row more than given, so the
  // headings WriteZoneHeadings writes sit above the data. Given row r lands in table row r + 1,
  // and an empty Rows list yields a table of headings only.
  TextTable table;
  table.SetColCount(kZoneCols);
  table.SetRowCount(static_cast<int>(rows.size()) + 1);
  WriteZoneHeadings(table);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      table.SetCell(static_cast<int>(c), static_cast<int>(r) + 1, rows[r][c]);
  return table;
}

// Each unit's zones as "from-to" and an "R" for a unit in repair.
std::vector<std::string> Described(const std::vector<UnitRestriction>& restrictions) {
  // One string per restriction, in the order ReadUnitRestrictions returns them. A space is added
  // only after earlier text, so a unit in repair with two zones reads "R 20000-40000 60000-70000",
  // a unit with one zone and no mark reads "0-5000,5", and a unit with neither is "".
  std::vector<std::string> units;
  for (const UnitRestriction& unit : restrictions) {
    std::string text = unit.inRepair ? "R" : "";
    for (const ForbiddenZone& zone : unit.zones)
      text += (text.empty() ? "" : " ") + NumberText(zone.from) + "-" + NumberText(zone.to);
    units.push_back(text);
  }
  return units;
}

TEST(ZoneTable, ReadsEachUnitsZonesInOrderWithItsRepairMark) {
  // marks holds the repair mark of each unit, first unit first, and N is the number of units. An
  // empty marks list leaves every unit unmarked, and marks past N are ignored. The expected
  // strings show each unit's zones sorted by their start, a blank row skipped, and " 20000 " read
  // as 20000 despite its spaces.
  const struct {
    const char* what;
    Rows rows;
    std::vector<bool> marks;
    int N;
    std::vector<std::string> units;
  } cases[] = {
      {"no zone, no mark", {{"", "", ""}}, {}, 2, {"", ""}},
      {"zones given out of order, a blank row passed over",
       {{"2", "60000", "70000"}, {"", "", ""}, {"2", " 20000 ", "40000"}, {"1", "0", "5000,5"}},
       {false, true},
       2,
       {"0-5000,5", "R 20000-40000 60000-70000"}},
      {"ends that touch, and a zone of no width",
       {{"1", "20000", "40000"}, {"1", "40000", "60000"}, {"1", "70000", "70000"}},
       {},
       1,
       {"20000-40000 40000-60000 70000-70000"}},
      {"the same loads on two units",
       {{"1", "10", "20"}, {"2", "10", "20"}},
       {},
       2,
       {"10-20", "10-20"}},
      {"marks past the units are not read", {}, {true, false, true}, 2, {"R", ""}},
  };
  // what is streamed so a failing case is named in the output.
  for (const auto& c : cases) {
    EXPECT_EQ(Described(ReadUnitRestrictions(ZoneTable(c.rows), c.marks, c.N)), c.units) << c.what;
  }
}

TEST(ZoneTable, RefusesTheFirstBadRowNamingIt) {
  // The message counts rows from the first data row and names only the first bad row in table
  // order. An overlap also names the earlier row it meets. Touching ends such as 20000-40000 and
  // 40000-60000 pass in the test above, but 25000-30000 inside 20000-40000 is refused.
  const struct {
    Rows rows;
    int N;
    std::string message;
  } cases[] = {
      {{{"1", "40000", "20000"}},
       2,
       "Запретные зоны, строка 1: начало зоны «40000» больше конца «20000»"},
      {{{"1", "20000", "40000"}, {"2", "0", "10"}, {"1", "30000", "50000"}},
       2,
       "Запретные зоны, строка 3: зона 30000 … 50000 агрегата 1 пересекается с зоной "
       "20000 … 40000 (строка 1)"},
      {{{"1", "20000", "40000"}, {"1", "25000", "30000"}},
       2,
       "Запретные зоны, строка 2: зона 25000 … 30000 агрегата 1 пересекается с зоной "
       "20000 … 40000 (строка 1)"},
      {{{"3", "0", "10"}}, 2, "Запретные зоны, строка 1: агрегата 3 нет: агрегатов 2"},
      {{{"0", "0", "10"}}, 2, "Запретные зоны, строка 1: агрегата 0 нет: агрегатов 2"},
      {{{"1,5", "0", "10"}}, 2, "Запретные зоны, строка 1: «1,5» — не номер агрегата"},
      {{{"", "", ""}, {"", "0", "10"}}, 2, "Запретные зоны, строка 2: не указан агрегат"},
      {{{"1", "", "10"}}, 2, "Запретные зоны, строка 1: не указано начало зоны (От)"},
      {{{"1", "0", ""}}, 2, "Запретные зоны, строка 1: не указан конец зоны (До)"},
      {{{"1", "1,2,3", "10"}}, 2, "Запретные зоны, строка 1: «1,2,3» — не число"},
      {{{"1", "0", "1-0"}}, 2, "Запретные зоны, строка 1: «1-0» — не число"},
      {{{"1", "-5", "10"}}, 2, "Запретные зоны, строка 1: начало зоны «-5» меньше нуля"},
      {{{"1", "0", "10"}, {"2", "-10", "-5"}},
       2,
       "Запретные зоны, строка 2: начало зоны «-10» меньше нуля"},
  };
  for (const auto& c : cases) {
    try {
      ReadUnitRestrictions(ZoneTable(c.rows), {}, c.N);
      // Reached only when no exception is thrown, so an accepted bad table fails the case instead
      // of passing silently.
      ADD_FAILURE() << "accepted, expected: " << c.message;
    } catch (const EZoneError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

// w is declared before f, so the window exists before f binds to its form; swapping the two
// members would bind f to a form not yet constructed.
class ZonesPage : public ::testing::Test {
 protected:
  TestWindow w;
  TForm1& f = w.form;

  // Goes through EditCell, the same path as the user's typing, rather than writing the cells
  // directly.
  void TypeZone(int row, const char* unit, const char* from, const char* to) {
    f.EditCell(InputTable::SG_Z, kZoneUnitCol, row, unit);
    f.EditCell(InputTable::SG_Z, kZoneFromCol, row, from);
    f.EditCell(InputTable::SG_Z, kZoneToCol, row, to);
  }
};

TEST_F(ZonesPage, TheZoneTableHasItsHeadingsAndOneBlankRow) {
  // A fresh window has one fixed headings row, one blank editable row and no repair marks until a
  // number of units is set.
  EXPECT_TRUE(CellsAre(f.SG_Z, 0, 0, {{"Агрегат", "От, кВт", "До, кВт"}, {"", "", ""}}));
  EXPECT_EQ(f.SG_Z.RowCount(), 2);
  EXPECT_EQ(f.SG_Z.FixedRows(), 1);
  EXPECT_EQ(f.SG_Z.FixedCols(), 0);
  EXPECT_TRUE(f.SG_Z.display.Editable);
  EXPECT_TRUE(f.RepairMarks.empty());
}

TEST_F(ZonesPage, RowsAreAddedAndTakenOutKeepingTheOthers) {
  TypeZone(1, "1", "10", "20");
  f.AddZoneRow();
  TypeZone(2, "2", "30", "40");
  f.AddZoneRow();
  TypeZone(3, "1", "50", "60");
  // Rows held 1-10-20, 2-30-40 and 1-50-60; taking out row 2 leaves the first and third, moved up,
  // and three rows in all.
  f.DeleteZoneRow(2);
  EXPECT_EQ(f.SG_Z.RowCount(), 3);
  EXPECT_TRUE(CellsAre(f.SG_Z, 0, 1, {{"1", "10", "20"}, {"1", "50", "60"}}));
  // A row added again comes blank, whatever the table held there before.
  f.AddZoneRow();
  EXPECT_TRUE(CellsAre(f.SG_Z, 0, 3, {{"", "", ""}}));
  // Three deletions from three data rows: the third and first go, then the last remaining row is
  // blanked instead of removed.
  f.DeleteZoneRow(3);
  f.DeleteZoneRow(1);
  f.DeleteZoneRow(1);
  // The last row is blanked, not taken out: the headings keep a row below them.
  EXPECT_EQ(f.SG_Z.RowCount(), 2);
  EXPECT_EQ(f.SG_Z.FixedRows(), 1);
  EXPECT_TRUE(CellsAre(f.SG_Z, 0, 1, {{"", "", ""}}));
  f.DeleteZoneRow(5);  // no such row: nothing happens
  EXPECT_EQ(f.SG_Z.RowCount(), 2);
}

TEST_F(ZonesPage, RepairMarksFollowTheNumberOfUnits) {
  // Trace: three units give [f,f,f]; marks on 1 and 3 give [t,f,t]; two units show [t,f]; four
  // units give [t,f,t,f], so unit 3's hidden mark survived the shrink.
  ASSERT_TRUE(f.SetSpinText(Spin::seNA, "3"));
  EXPECT_EQ(f.RepairMarks, (std::vector<bool>{false, false, false}));
  f.SetRepairMark(1, true);
  f.SetRepairMark(3, true);
  f.SetRepairMark(4, true);  // no such unit: nothing happens
  ASSERT_TRUE(f.SetSpinText(Spin::seNA, "2"));
  EXPECT_EQ(f.RepairMarks, (std::vector<bool>{true, false}));
  // Unit 3 comes back with its mark, as its rows come back; unit 4 is new.
  ASSERT_TRUE(f.SetSpinText(Spin::seNA, "4"));
  EXPECT_EQ(f.RepairMarks, (std::vector<bool>{true, false, true, false}));
  // A negative number stops the change before the marks.
  EXPECT_TRUE(w.Run([&] { f.SetSpinText(Spin::seNA, "-3"); }));
  EXPECT_EQ(f.RepairMarks.size(), 4u);
}

TEST_F(ZonesPage, EveryEditOfZonesOrMarksMakesTheForwardPassAvailableAgain) {
  EnterSmallStation(f);
  const std::function<void()> edits[] = {
      [&] { f.SetRepairMark(2, true); },
      [&] { f.AddZoneRow(); },
      [&] { f.DeleteZoneRow(1); },
      [&] { f.LeaveTable(InputTable::SG_Z); },
  };
  // Each round first computes so Button1 turns off, then applies one edit and checks that this
  // single edit turned it back on.
  for (const auto& edit : edits) {
    ASSERT_FALSE(w.Click(Button::Button1));
    ASSERT_FALSE(f.buttons.IsEnabled(Button::Button1));
    edit();
    EXPECT_TRUE(f.buttons.IsEnabled(Button::Button1));
  }
}

TEST_F(ZonesPage, ThePassesAreGivenTheZonesAndMarks) {
  // A zone 5-15 on unit 2 and a repair mark on unit 1 must reach both passes as {"R", "5-15"}; the
  // backward pass also gets the power text exactly as typed.
  EnterSmallStation(f);
  TypeZone(1, "2", "5", "15");
  f.SetRepairMark(1, true);
  f.SetPowerText("30");
  const std::vector<std::string> expected = {"R", "5-15"};
  EXPECT_EQ(Described(f.ForwardSettings().restrictions), expected);
  EXPECT_EQ(Described(f.BackwardSettings().restrictions), expected);
  EXPECT_EQ(f.BackwardSettings().powerText, "30");
}

TEST_F(ZonesPage, ABadZoneStopsEveryCommandThatReadsThemBeforeItChangesAnything) {
  EnterSmallStation(f);
  ASSERT_FALSE(w.Click(Button::Button1));
  ASSERT_FALSE(w.Click(Button::Button4));
  ASSERT_TRUE(f.buttons.IsEnabled(Button::Button11));
  // The small station has two units, so a zone on unit 3 is the bad row the pass must refuse.
  TypeZone(1, "3", "5", "15");
  f.LeaveTable(InputTable::SG_Z);
  f.SetPowerText("30");
  // Snapshot of the tables, the owner's components, the enabled buttons, the chart and the active
  // page, taken before the refused click and compared after it to prove that nothing was touched.
  const auto revisions = std::tuple{f.SG_1.Revision(), f.SG_2.Revision(), f.owner.Revision()};
  const std::set<int> enabled = w.Enabled();
  const std::uint64_t chart = f.Chart1.Revision();
  const int page = f.ActivePage;
  const auto error = w.Click(Button::Button1);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind, "EZoneError");
  EXPECT_EQ(error->message, "Запретные зоны, строка 1: агрегата 3 нет: агрегатов 2");
  // The zones are inputs of the pass: what reads its results says they are out of date.
  for (Button b : {Button::Button5, Button::Button4, Button::Button11}) {
    const auto stale = w.Click(b);
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->kind, "EResultsOutOfDate");
    EXPECT_EQ(stale->message, "Исходные данные изменены после расчёта: нажмите «Вычислить»");
  }
  EXPECT_EQ(std::tuple(f.SG_1.Revision(), f.SG_2.Revision(), f.owner.Revision()), revisions);
  EXPECT_TRUE(CellsAre(f.SG_3, 1, 1, {{""}, {""}}));
  EXPECT_EQ(w.Enabled(), enabled);
  EXPECT_EQ(f.Chart1.Revision(), chart);
  EXPECT_FALSE(f.FORM2.Visible());
  EXPECT_EQ(f.ActivePage, page);
}

}  // namespace
}  // namespace hydro
