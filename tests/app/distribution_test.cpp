/*
 * Tests Button5, which splits a power among the units on the second page, against a two-unit
 * station built by EnterTwoUnits with a hand-made stage table. Each test checks the result table
 * SG_3, with per-unit power and flow and a sum row, and the set of enabled commands.
 * AFailureWritesNothing spoils one input per case in a fresh window, then checks the reported
 * error and that SG_3 and the commands are unchanged.
 */
#include <gtest/gtest.h>

#include "support/hand_tables.h"
#include "support/table_compare.h"
#include "support/test_window.h"

namespace hydro {
namespace {

using testing::CellsAre;
using testing::Descending;
using testing::HandStageTable;
using testing::TestWindow;
using testing::WriteColumn;
using testing::WriteRow;

// Two units, Pmax 30 each (mode 0), step 10, points 0 ... 30; the stage table
// of stage 2 as a forward pass would leave it (levels 60 ... 10); the second
// page shown.
void EnterTwoUnits(TForm1& f) {
  f.SetSpinText(Spin::seNA, "2");
  f.SetSpinText(Spin::seKRV, "4");
  f.SetSpinText(Spin::seSHVC, "10");
  f.ChooseLimitsMode(0);
  // Mode 0 reads the limits from row 1 of SG_O: minimum 0, maximum 30.
  WriteRow(f.SG_O, 1, 1, {"0", "30"});
  // Row 0 holds the power points; rows 1 and 2 hold each unit's flow at those points, so unit 1
  // flows 21 at power 20.
  WriteRow(f.SG_1, 0, 1, {"0", "10", "20", "30"});
  WriteRow(f.SG_1, 1, 1, {"1", "11", "21", "31"});
  WriteRow(f.SG_1, 2, 1, {"2", "12", "22", "32"});
  // The levels 60 down to 10 go into column 0 of SG_2 from row 2, where Button5 reads them;
  // blanking them fails the read.
  WriteColumn(f.SG_2, 0, 2, Descending(60, 10, 10));
  // Written as STG1, the table that the "stage table" case removes; unit 2's share is 30, 30, 20,
  // 20, 10 and 10 for levels 60 down to 10.
  HandStageTable(f.owner, 1, Descending(60, 10, 10), {"30", "30", "20", "20", "10", "10"});
  f.ShowPage(TabSheet2);
}

class SecondPage : public ::testing::Test {
 protected:
  SecondPage() { EnterTwoUnits(f); }

  TestWindow w;
  TForm1& f = w.form;
};

TEST_F(SecondPage, TheSecondPageLaysOutTheResultTable) {
  // One header row, one row per unit, then the sum row.
  EXPECT_EQ(f.SG_3.RowCount(), 4);
  EXPECT_EQ(f.SG_3.FixedRows(), 1);
  EXPECT_TRUE(CellsAre(f.SG_3, 0, 0,
                       {{"№", "Мощность N-го агрегата", "Расход N-го агрегата"},
                        {"1", "", ""},
                        {"2", "", ""},
                        {"Сумма:", "", ""}}));
}

TEST_F(SecondPage, ComputesTheSplitAndEnablesItsCommands) {
  f.SetPowerText("40");
  EXPECT_TRUE(f.Click(Button::Button5));
  // At 40 each unit takes 20, so the flows are 21 and 22 and the sum is 43; the sum row leaves its
  // power cell empty.
  EXPECT_TRUE(CellsAre(f.SG_3, 1, 1, {{"20", "21"}, {"20", "22"}, {"", "43"}}));
  EXPECT_EQ(w.Enabled(), (std::set<int>{1, 5, 6, 7}));
  EXPECT_TRUE(w.dialogs.errorReports.empty());

  // Showing the page again keeps the numbers; a smaller N leaves old rows.
  f.ShowPage(TabSheet1);
  f.SetSpinText(Spin::seNA, "1");
  f.ShowPage(TabSheet2);
  // With N = 1, row 2 is now labelled "Сумма:" but keeps unit 2's old 20 and 22, not the sum 43.
  EXPECT_TRUE(CellsAre(f.SG_3, 0, 0,
                       {{"№", "Мощность N-го агрегата", "Расход N-го агрегата"},
                        {"1", "20", "21"},
                        {"Сумма:", "20", "22"}}));
  EXPECT_EQ(f.SG_3.RowCount(), 3);
}

TEST_F(SecondPage, NoUnitsWritesOnlyTheZeroSum) {
  f.SG_3.SetCell(1, 1, "x");
  // SG_O is spoiled to show that with no units the limits are never read.
  WriteRow(f.SG_O, 1, 1, {"not", "read"});
  f.ShowPage(TabSheet1);
  f.SetSpinText(Spin::seNA, "0");
  f.ShowPage(TabSheet2);
  f.SetPowerText("25");
  EXPECT_FALSE(w.Run([&] { f.Click(Button::Button5); }));
  // Only the flow sum is written as 0; the "x" put earlier in the sum's power cell stays.
  EXPECT_TRUE(
      CellsAre(f.SG_3, 0, 0,
               {{"№", "Мощность N-го агрегата", "Расход N-го агрегата"}, {"Сумма:", "x", "0"}}));
  EXPECT_TRUE(f.buttons.IsEnabled(Button::Button6));
  EXPECT_TRUE(f.buttons.IsEnabled(Button::Button7));
}

// Every read comes before the first write: a failure anywhere leaves SG_3
// and the commands as they were.
TEST_F(SecondPage, AFailureWritesNothing) {
  struct Case {
    const char* name;
    std::function<void(TForm1&)> spoil;
    const char* kind;
    const char* message;
  };
  const Case cases[] = {
      {"power", [](TForm1& f) { f.SetPowerText("4O"); }, "EConvertError",
       "'4O' is not a valid floating point value"},
      {"limit", [](TForm1& f) { f.SG_O.SetCell(1, 1, "-"); }, "EConvertError",
       "'-' is not a valid floating point value"},
      {"flow of the last unit", [](TForm1& f) { f.SG_1.SetCell(3, 2, "2 2"); }, "EConvertError",
       "'2 2' is not a valid floating point value"},
      {"power point", [](TForm1& f) { f.SG_1.SetCell(4, 0, ""); }, "EConvertError",
       "'' is not a valid floating point value"},
      {"stage table", [](TForm1& f) { f.owner.Free(f.owner.FindComponent("stg1")); },
       "EStageTableMissing",
       "Нет таблицы этапа STG1: выполните прямой ход для текущего числа агрегатов"},
      {"no forward pass",
       [](TForm1& f) {
         // Blank levels stand for a window with no forward pass; the first level read fails on the
         // empty text.
         WriteColumn(f.SG_2, 0, 2, {"", ""});
       },
       "EConvertError", "'' is not a valid floating point value"},
      {"off the grid", [](TForm1& f) { f.SetPowerText("45"); }, "EPowerNotALevel",
       "Мощность 45 не найдена среди уровней эквивалентной характеристики: введите значение "
       "от 10 до 60 с шагом 10"},
      {"above the largest level", [](TForm1& f) { f.SetPowerText("999999"); }, "EPowerNotALevel",
       "Мощность 999999 не найдена среди уровней эквивалентной характеристики: введите "
       "значение от 10 до 60 с шагом 10"},
      {"negative", [](TForm1& f) { f.SetPowerText("-5"); }, "EPowerNotALevel",
       "Мощность -5 не найдена среди уровней эквивалентной характеристики: введите значение "
       "от 10 до 60 с шагом 10"},
      {"not a double", [](TForm1& f) { f.SetPowerText("12,3"); }, "EPowerNotALevel",
       "Мощность 12,3 не найдена среди уровней эквивалентной характеристики: введите значение "
       "от 10 до 60 с шагом 10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWindow fresh;
    TForm1& g = fresh.form;
    EnterTwoUnits(g);
    // Earlier results sit in column 1; the check below covers columns 1 and 2 of rows 1 to 3, so
    // any partial write is caught.
    WriteColumn(g.SG_3, 1, 1, {"earlier", "result"});
    g.SetPowerText("40");
    c.spoil(g);
    const auto before = fresh.Enabled();
    const auto error = fresh.Run([&] { g.Click(Button::Button5); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, c.kind);
    EXPECT_EQ(error->message, c.message);
    // The whole block must look as before, including the empty flow column and sum row.
    EXPECT_TRUE(CellsAre(g.SG_3, 1, 1, {{"earlier", ""}, {"result", ""}, {"", ""}}));
    // A failure must not change which commands are available.
    EXPECT_EQ(fresh.Enabled(), before);
  }
}

// Every unit stops: no water, though the point 0 holds no-load flows.
TEST_F(SecondPage, ZeroPowerStopsEveryUnitAtNoFlow) {
  f.SetPowerText("0");
  // Power 0 is not among the levels 10 to 60, yet it is not refused; it stops every unit.
  EXPECT_FALSE(w.Run([&] { f.Click(Button::Button5); }));
  // Each flow is 0, though point 0 holds the no-load flows 1 and 2.
  EXPECT_TRUE(CellsAre(f.SG_3, 1, 1, {{"0", "0"}, {"0", "0"}, {"", "0"}}));
  EXPECT_EQ(w.Enabled(), (std::set<int>{1, 5, 6, 7}));
}

TEST_F(SecondPage, PowerTextDecidesWhetherTheCommandIsAvailable) {
  EXPECT_FALSE(f.buttons.IsEnabled(Button::Button5));
  f.SetPowerText("1");
  EXPECT_TRUE(f.buttons.IsEnabled(Button::Button5));
  f.SetPowerText("1,");
  // A trailing decimal comma still counts as power text and keeps the command available.
  EXPECT_TRUE(f.buttons.IsEnabled(Button::Button5));
  f.SetPowerText("");
  EXPECT_FALSE(f.buttons.IsEnabled(Button::Button5));
  // Once the text is empty the command is unavailable, and clicking it reports failure.
  EXPECT_FALSE(f.Click(Button::Button5));
}

}  // namespace
}  // namespace hydro
