/*
 * Drives the station window's spin edits, limits mode and pages through a TestWindow and checks
 * how the input grids SG_1, SG_O, SG_Nap and SG_2 follow them. A count of N units or points gives
 * N + 1 rows or columns, keeping every cell already typed even out of view and numbering the new
 * rows blank. Text that is no whole number reads as the spin's minimum, text with more digits than
 * the maximum is refused, and a value past the maximum resizes the grids at once but is clamped
 * only when the spin is left. A negative count makes a grid raise EInvalidGridOperation partway,
 * leaving some tables resized, and Button1 unavailable until leaving the spin restores 0.
 */
#include <gtest/gtest.h>

#include "app/station_tables.h"
#include "support/hand_tables.h"
#include "support/table_compare.h"
#include "support/test_window.h"

namespace hydro {
namespace {

using testing::CellsAre;
using testing::ColumnTexts;
using testing::TestWindow;
using testing::WriteRow;

// Columns, rows, fixed columns and fixed rows of one grid; the defaulted == compares all four, and
// PrintTo lets gtest print a mismatch readably.
struct Shape {
  int cols, rows, fixedCols, fixedRows;
  bool operator==(const Shape&) const = default;
};
Shape ShapeOf(const TextTable& t) {
  return {t.ColCount(), t.RowCount(), t.FixedCols(), t.FixedRows()};
}
void PrintTo(const Shape& s, std::ostream* os) {
  *os << s.cols << "x" << s.rows << " fixed " << s.fixedCols << "/" << s.fixedRows;
}

class InputRules : public ::testing::Test {
 protected:
  TestWindow w;
  TForm1& f = w.form;

  // Fails if the spin refuses the text; the ASSERT ends only this helper, not the calling test.
  void Type(Spin spin, const char* text) { ASSERT_TRUE(f.SetSpinText(spin, text)) << text; }
};

TEST_F(InputRules, TheFirstPageShowsTheHeadings) {
  EXPECT_EQ(f.SG_1.Cell(0, 0), "Номер агрегата");
  EXPECT_TRUE(
      CellsAre(f.SG_2, 0, 0, {{"P0э", "Q0э", "P0(P0э)", "КПД"}, {"кВт", "м3/с", "кВт", "Н (м)"}}));
  EXPECT_TRUE(CellsAre(f.SG_O, 0, 0, {{"Номер агрегата", "Pmin", "Pmax"}}));
  EXPECT_TRUE(CellsAre(f.SG_Nap, 0, 0, {{"№", "H (м)"}}));
  EXPECT_EQ(f.SG_2.Cell(3, 1), "\u041d (м)");    // Cyrillic En
  EXPECT_EQ(f.SG_Nap.Cell(1, 0), "\u0048 (м)");  // Latin H
  // With no units and no points, SG_1 is a single cell with nothing fixed; SG_2 keeps a fixed
  // heading row above its unit row.
  EXPECT_EQ(ShapeOf(f.SG_1), (Shape{1, 1, 0, 0}));
  EXPECT_EQ(ShapeOf(f.SG_O), (Shape{3, 1, 1, 0}));
  EXPECT_EQ(ShapeOf(f.SG_Nap), (Shape{2, 1, 1, 0}));
  EXPECT_EQ(ShapeOf(f.SG_2), (Shape{4, 2, 0, 1}));
}

TEST_F(InputRules, ShowingThePageAgainRewritesHeadingsOnly) {
  Type(Spin::seNA, "2");
  Type(Spin::seKRV, "3");
  f.EditCell(InputTable::SG_1, 1, 1, "5");
  f.SG_2.SetCell(0, 0, "old");
  f.SG_2.SetCell(0, 2, "100");
  f.ShowPage(TabSheet2);
  f.ShowPage(TabSheet1);
  // Showing the page again rewrites SG_2's heading for unit 2 but keeps the value typed below it,
  // and SG_1's cells and shape are untouched.
  EXPECT_EQ(f.SG_2.Cell(0, 0), "P2э");
  EXPECT_EQ(f.SG_2.Cell(0, 2), "100");
  EXPECT_EQ(f.SG_1.Cell(1, 1), "5");
  EXPECT_EQ(ShapeOf(f.SG_1), (Shape{4, 3, 1, 0}));
}

TEST_F(InputRules, RaisingTheUnitCountKeepsTheRowsAndBlanksTheNewOnes) {
  Type(Spin::seNA, "2");
  Type(Spin::seKRV, "2");
  WriteRow(f.SG_1, 0, 1, {"10", "20"});
  WriteRow(f.SG_1, 1, 1, {"1,5", "2,5"});
  WriteRow(f.SG_1, 2, 1, {"3", "4", "beyond the columns"});
  WriteRow(f.SG_O, 1, 1, {"0", "50"});
  WriteRow(f.SG_Nap, 2, 1, {"30"});
  // Row 3 stands for an efficiency row left below the two units; raising the count to 3 turns it
  // into unit 3 and blanks its cells.
  f.SG_1.SetCell(0, 3, "КПД");  // an efficiency row below the units
  f.SG_1.SetCell(1, 3, "87,000");
  Type(Spin::seNA, "3");
  EXPECT_TRUE(CellsAre(f.SG_1, 0, 0,
                       {{"Номер агрегата", "10", "20", ""},
                        {"1", "1,5", "2,5", ""},
                        {"2", "3", "4", "beyond the columns"},
                        {"3", "", "", ""}}));
  EXPECT_TRUE(CellsAre(
      f.SG_O, 0, 0,
      {{"Номер агрегата", "Pmin", "Pmax"}, {"1", "0", "50"}, {"2", "", ""}, {"3", "", ""}}));
  EXPECT_TRUE(CellsAre(f.SG_Nap, 0, 0, {{"№", "H (м)"}, {"1", ""}, {"2", "30"}, {"3", ""}}));
  // SG_O and SG_Nap fix their heading row once units exist; with no units they have none fixed.
  EXPECT_EQ(ShapeOf(f.SG_1), (Shape{3, 4, 1, 0}));
  EXPECT_EQ(ShapeOf(f.SG_O), (Shape{3, 4, 1, 1}));
  EXPECT_EQ(ShapeOf(f.SG_Nap), (Shape{2, 4, 1, 1}));
  EXPECT_TRUE(CellsAre(f.SG_2, 0, 0, {{"P3э", "Q3э", "P3(P3э)", "КПД"}}));
}

// "32" typed over 4 passes through 3, and erasing the count passes through 0:
// nothing typed for units 1 ... 4 is lost on the way, neither their rows nor
// their repair marks nor their day's data.
TEST_F(InputRules, ACountTypedDigitByDigitLosesNothing) {
  Type(Spin::seNA, "4");
  Type(Spin::seKRV, "2");
  WriteRow(f.SG_1, 0, 1, {"0", "100"});
  for (int u = 1; u <= 4; ++u) {
    const std::string n = std::to_string(u);
    WriteRow(f.SG_1, u, 1, {n + ",5", n + "0"});
    WriteRow(f.SG_O, u, 1, {"0", n + "00"});
    WriteRow(f.SG_Nap, u, 1, {"8" + n});
  }
  f.ChooseLimitsMode(1);
  f.SetRepairMark(4, true);
  f.DayUnitsFollowStation();
  // units[3] is unit 4, the one whose row disappears on the way through 3 and 0.
  f.daySchedule.units[3].startCost = 44;
  // The count runs 4, 3, 32, 3, 0 (the empty text reads as the minimum) and back to 4, following
  // the station's units after each step.
  for (const char* typed : {"3", "32", "3", "", "4"}) {
    Type(Spin::seNA, typed);
    f.DayUnitsFollowStation();
  }
  for (int u = 1; u <= 4; ++u) {
    const std::string n = std::to_string(u);
    EXPECT_TRUE(CellsAre(f.SG_1, 0, u, {{n, n + ",5", n + "0"}})) << u;
    EXPECT_TRUE(CellsAre(f.SG_O, 0, u, {{n, "0", n + "00"}})) << u;
    EXPECT_TRUE(CellsAre(f.SG_Nap, 0, u, {{n, "8" + n}})) << u;
  }
  EXPECT_EQ(f.RepairMarks, (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(f.daySchedule.units[3].startCost, 44);
  // Rows 5 ... 32 come back blank though 32 was typed before, and the new repair marks are false.
  Type(Spin::seNA, "32");  // the new units come blank and numbered
  EXPECT_TRUE(CellsAre(f.SG_1, 0, 32, {{"32", "", ""}}));
  EXPECT_TRUE(CellsAre(f.SG_O, 0, 5, {{"5", "", ""}}));
  EXPECT_EQ(f.RepairMarks.size(), 32u);
  EXPECT_FALSE(f.RepairMarks[4]);
}

// A station opened over a larger one leaves nothing of it behind: raising
// the count afterwards shows blank rows, not the earlier station's units.
TEST_F(InputRules, AnotherStationLeavesNoRowsOfTheOneBefore) {
  Type(Spin::seNA, "3");
  WriteRow(f.SG_O, 3, 1, {"0", "70"});
  f.SetRepairMark(3, true);
  Station two;
  two.step = 10;
  two.limitsMode = 1;
  two.units.resize(2);
  // Opening a two-unit station clears unit 3's limits row and repair mark, so raising the count
  // again shows it blank.
  StationToWindow(f, two);
  Type(Spin::seNA, "3");
  EXPECT_TRUE(CellsAre(f.SG_O, 0, 3, {{"3", "", ""}}));
  EXPECT_EQ(f.RepairMarks, (std::vector<bool>{false, false, false}));
}

TEST_F(InputRules, NoUnitsLeavesOnlyTheHeadingRows) {
  Type(Spin::seNA, "3");
  f.ChooseLimitsMode(1);
  Type(Spin::seNA, "0");
  for (const TextTable* t : {&f.SG_1, &f.SG_O, &f.SG_Nap}) {
    // A grid needs fewer fixed rows than rows, so with only the heading row none is fixed.
    EXPECT_EQ(t->RowCount(), 1) << t->Name();
    EXPECT_EQ(t->FixedRows(), 0) << t->Name();
  }
  EXPECT_TRUE(CellsAre(f.SG_O, 0, 0, {{"Номер агрегата", "Pmin", "Pmax"}}));
  EXPECT_EQ(f.SG_O.Cell(0, 2), "2");  // out of view, not cleared
}

TEST_F(InputRules, PointCountSetsTheColumnsAndKeepsHiddenCells) {
  Type(Spin::seNA, "2");
  Type(Spin::seKRV, "4");
  EXPECT_EQ(ShapeOf(f.SG_1), (Shape{5, 3, 1, 0}));
  f.SG_1.SetCell(4, 1, "7");
  // With 0 points SG_1 keeps only the number column, unfixed; the cell at column 4 is hidden, not
  // cleared, and returns with the count.
  Type(Spin::seKRV, "0");
  EXPECT_EQ(ShapeOf(f.SG_1), (Shape{1, 3, 0, 0}));
  Type(Spin::seKRV, "4");
  EXPECT_EQ(f.SG_1.Cell(4, 1), "7");
}

TEST_F(InputRules, LimitsModeSetsTheRowCountsOnly) {
  Type(Spin::seNA, "4");
  WriteRow(f.SG_O, 3, 1, {"0", "70"});
  f.ChooseLimitsMode(0);
  // Mode 0 keeps one shared limits row and one head row; mode 1 shows a row for each of the 4
  // units, and unit 3's "70" is still there.
  EXPECT_EQ(ShapeOf(f.SG_O), (Shape{3, 2, 1, 1}));
  EXPECT_EQ(ShapeOf(f.SG_Nap), (Shape{2, 2, 1, 1}));
  f.ChooseLimitsMode(1);
  EXPECT_EQ(f.SG_O.RowCount(), 5);
  EXPECT_EQ(f.SG_O.Cell(2, 3), "70");
  f.ChooseLimitsMode(0);
  Type(Spin::seNA, "5");  // the unit count sets N + 1 rows whatever the mode
  EXPECT_EQ(f.SG_O.RowCount(), 6);
  EXPECT_EQ(f.SG_Nap.RowCount(), 6);
  // The count leaves the chosen mode as it was.
  EXPECT_EQ(f.rbKO, 0);
}

TEST_F(InputRules, TypingPastTheMaximumIsClampedOnLeaving) {
  Type(Spin::seNA, "1");
  Type(Spin::seNA, "15");
  Type(Spin::seNA, "150");
  // 150 is past the maximum yet resizes the grids at once to 151 rows; only leaving the spin
  // clamps it to 100, 101 rows numbered 1 ... 100.
  EXPECT_EQ(f.SG_1.RowCount(), 151);
  EXPECT_EQ(f.SG_Nap.RowCount(), 151);
  f.LeaveSpin(Spin::seNA);
  EXPECT_EQ(f.seNA.Text(), "100");
  for (const TextTable* t : {&f.SG_1, &f.SG_O, &f.SG_Nap}) EXPECT_EQ(t->RowCount(), 101);
  const auto numbers = ColumnTexts(f.SG_O, 0, 1, 100);
  for (int u = 1; u <= 100; ++u) ASSERT_EQ(numbers[u - 1], std::to_string(u));
  EXPECT_EQ(f.SG_2.Cell(0, 0), "P100э");
}

TEST_F(InputRules, TextThatIsNoWholeNumberReadsAsTheMinimum) {
  struct Case {
    Spin spin;
    int min;
  };
  // The minimum is 0 for both counts and 1 for seSHVC; each text below is read as that minimum and
  // kept as typed after leaving, since it lies in range.
  for (const Case c : {Case{Spin::seNA, 0}, Case{Spin::seKRV, 0}, Case{Spin::seSHVC, 1}}) {
    SpinEdit& edit = f.SpinOf(c.spin);
    for (const char* text : {"2,5", "", "-", "+-2", "3a"}) {
      Type(c.spin, text);
      EXPECT_EQ(edit.Value(), c.min) << text;
      f.LeaveSpin(c.spin);  // the minimum lies in range: the text stays
      EXPECT_EQ(edit.Text(), text);
    }
    // A leading space and a plus sign still read as 7.
    Type(c.spin, " +7");
    EXPECT_EQ(edit.Value(), 7);
  }
}

TEST_F(InputRules, SpinEditsTakeNoMoreDigitsThanTheirMaximumHas) {
  // The unit maximum, 100, has three digits, so four digits are refused and the text stays "0";
  // seKRV takes five digits and seSHVC fewer than six.
  EXPECT_FALSE(f.SetSpinText(Spin::seNA, "1000"));
  EXPECT_EQ(f.seNA.Text(), "0");
  EXPECT_EQ(f.SG_1.RowCount(), 1);
  // The sign is not counted, so "-999" is accepted as text; it runs inside w.Run because the
  // negative count raises an error.
  w.Run([&] { f.SetSpinText(Spin::seNA, "-999"); });  // the sign is no digit
  EXPECT_EQ(f.seNA.Text(), "-999");
  EXPECT_TRUE(f.SetSpinText(Spin::seKRV, "10000"));
  EXPECT_FALSE(f.SetSpinText(Spin::seKRV, "100000"));
  EXPECT_FALSE(f.SetSpinText(Spin::seSHVC, "123456"));
  EXPECT_EQ(f.seSHVC.Text(), "1");
}

TEST_F(InputRules, NegativeUnitCountStopsAtTheLimitsHeadingRow) {
  Type(Spin::seNA, "2");
  WriteRow(f.SG_O, 1, 1, {"0", "50"});
  f.buttons.ForwardPassDone();  // Button1 unavailable, as after a pass
  const auto error = w.Run([&] { f.SetSpinText(Spin::seNA, "-3"); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind, "EInvalidGridOperation");
  EXPECT_EQ(error->message, "Fixed row count must be less than row count");
  // The error report shows the message with a full stop added.
  EXPECT_EQ(w.dialogs.errorReports,
            std::vector<std::string>{"Fixed row count must be less than row count."});
  // SG_2's heading and the shrinking of SG_1 and SG_O to their heading row happen before the
  // error; SG_Nap keeps its two-unit shape, and the hidden "50" survives.
  EXPECT_TRUE(CellsAre(f.SG_2, 0, 0, {{"P-3э", "Q-3э", "P-3(P-3э)"}}));
  EXPECT_EQ(ShapeOf(f.SG_1), (Shape{1, 1, 0, 0}));
  EXPECT_EQ(ShapeOf(f.SG_O), (Shape{3, 1, 1, 0}));
  EXPECT_EQ(ShapeOf(f.SG_Nap), (Shape{2, 3, 1, 1}));
  EXPECT_EQ(f.SG_O.Cell(2, 1), "50");
  EXPECT_FALSE(f.buttons.IsEnabled(Button::Button1));

  // Leaving clamps the count to 0, finishes SG_Nap's resizing and makes Button1 available again.
  f.LeaveSpin(Spin::seNA);  // back to 0, which succeeds
  EXPECT_EQ(f.seNA.Text(), "0");
  EXPECT_EQ(ShapeOf(f.SG_Nap), (Shape{2, 1, 1, 0}));
  EXPECT_TRUE(f.buttons.IsEnabled(Button::Button1));
}

TEST_F(InputRules, NegativePointCountStopsAtTheFixedColumn) {
  Type(Spin::seNA, "2");
  Type(Spin::seKRV, "3");
  f.buttons.ForwardPassDone();
  const auto error = w.Run([&] { f.SetSpinText(Spin::seKRV, "-4"); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->message, "Fixed column count must be less than column count");
  // SG_1 keeps only its number column, with nothing fixed, and Button1 stays unavailable until the
  // spin is left.
  EXPECT_EQ(ShapeOf(f.SG_1), (Shape{1, 3, 0, 0}));
  EXPECT_FALSE(f.buttons.IsEnabled(Button::Button1));
  f.LeaveSpin(Spin::seKRV);
  EXPECT_EQ(f.seKRV.Text(), "0");
  EXPECT_TRUE(f.buttons.IsEnabled(Button::Button1));
}

TEST_F(InputRules, PointsWithoutUnitsAreRefusedByTheFixedColumn) {
  f.buttons.ForwardPassDone();
  // With no units, SG_1 has only its heading row, and setting 3 points is refused by the fixed
  // column; the grid keeps its single cell.
  const auto error = w.Run([&] { f.SetSpinText(Spin::seKRV, "3"); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind, "EInvalidGridOperation");
  EXPECT_EQ(error->message, "Fixed column count must be less than column count");
  EXPECT_EQ(ShapeOf(f.SG_1), (Shape{1, 1, 0, 0}));
  EXPECT_FALSE(f.buttons.IsEnabled(Button::Button1));
}

}  // namespace
}  // namespace hydro
