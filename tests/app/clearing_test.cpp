/*
 * Tests the two clearing commands on a main window filled with results in every table. Button2
 * empties the characteristics and results and removes stage tables below the present unit count.
 * It leaves only Button1, plus Button8 when the check box is set. Button6 clears only the
 * distribution and its power, keeping stages and levels. The fixture sets the command state
 * directly through Availability member functions instead of running passes, and tables are found
 * by name through f.owner.FindComponent.
 */
#include <gtest/gtest.h>

#include "support/hand_tables.h"
#include "support/table_compare.h"
#include "support/test_window.h"

namespace hydro {
namespace {

using testing::CellsAre;
using testing::HandStageTable;
using testing::TestWindow;
using testing::WriteColumn;
using testing::WriteRow;

// A stage table counts as present while the owner can still find a component of that name.
bool HasTable(const TForm1& f, const char* name) {
  return f.owner.FindComponent(name) != nullptr;
}

// Three units with results everywhere: characteristics and an efficiency row
// in SG_1, levels in SG_2 (with a cell beyond its columns), the stage tables
// STG1 ... STG4 (the last two left from an earlier pass with more units), a
// distribution in SG_3, a power in eRM and every command available but
// Button1 and Button8.
class Clearing : public ::testing::Test {
 protected:
  Clearing() {
    f.SetSpinText(Spin::seNA, "3");
    f.SetSpinText(Spin::seKRV, "2");
    f.ChooseLimitsMode(0);
    WriteRow(f.SG_O, 1, 1, {"0", "20"});
    WriteRow(f.SG_Nap, 1, 1, {"30"});
    WriteRow(f.SG_1, 0, 1, {"10", "20"});
    for (int u = 1; u <= 3; ++u) WriteRow(f.SG_1, u, 1, {"5", "9"});
    // Row 4 sits past the three unit rows and holds the efficiency row.
    f.SG_1.SetRowCount(5);
    WriteRow(f.SG_1, 4, 0, {"КПД", "66,667", "74,074"});
    f.SG_2.SetRowCount(4);
    // "beyond" sits in column 4, past the four headed columns; clearing is expected to blank it
    // too.
    WriteRow(f.SG_2, 2, 0, {"60", "27", "20", "72,5", "beyond"});
    WriteRow(f.SG_2, 3, 0, {"50", "23", "20", "72,4"});
    // Four stage tables against three units, so clearing shows which ones follow the present
    // count.
    for (int k = 1; k <= 4; ++k) HandStageTable(f.owner, k, {"1"}, {"1"});
    f.ShowPage(TabSheet2);
    f.SetPowerText("40");
    WriteColumn(f.SG_3, 1, 1, {"20", "20", "0", "sum column 1"});
    WriteColumn(f.SG_3, 2, 1, {"9", "9", "0", "18"});
    // Each pointer to member is called on f.buttons, so the fixture reaches the state of every
    // pass with no computing.
    for (auto pass : {&Availability::ForwardPassDone, &Availability::BackwardPassDone,
                      &Availability::ChartsDrawn, &Availability::ChartsShown})
      (f.buttons.*pass)();
  }

  // w is declared before f, so it is built first and f can bind to w.form.
  TestWindow w;
  TForm1& f = w.form;
};

TEST_F(Clearing, ClearAllEmptiesResultsAndCharacteristics) {
  // Asserts the fixture's starting state, so the expected {1} after clearing is a real change.
  ASSERT_EQ(w.Enabled(), (std::set<int>{2, 3, 4, 5, 6, 7, 9, 10, 11, 12}));
  EXPECT_TRUE(f.Click(Button::Button2));
  EXPECT_TRUE(CellsAre(
      f.SG_1, 0, 0,
      {{"Номер агрегата", "", ""}, {"1", "", ""}, {"2", "", ""}, {"3", "", ""}, {"КПД", "", ""}}));
  EXPECT_EQ(f.SG_1.RowCount(), 5);
  EXPECT_EQ(f.SG_1.ColCount(), 3);
  EXPECT_TRUE(CellsAre(f.SG_2, 0, 0,
                       {{"P3э", "Q3э", "P3(P3э)", "КПД", ""},
                        {"кВт", "м3/с", "кВт", "Н (м)", ""},
                        {"", "", "", "", ""},
                        {"", "", "", "", ""}}));
  EXPECT_EQ(f.SG_2.RowCount(), 4);
  // Stage tables 1 ... N - 1 of the present N go; STG3 and STG4 stay.
  EXPECT_FALSE(HasTable(f, "STG1"));
  EXPECT_FALSE(HasTable(f, "STG2"));
  EXPECT_TRUE(HasTable(f, "STG3"));
  EXPECT_TRUE(HasTable(f, "STG4"));
  EXPECT_TRUE(CellsAre(f.SG_3, 0, 0,
                       {{"№", "Мощность N-го агрегата", "Расход N-го агрегата"},
                        {"1", "", ""},
                        {"2", "", ""},
                        {"3", "", ""},
                        {"Сумма:", "", ""}}));
  EXPECT_EQ(f.eRM, "");
  EXPECT_EQ(w.Enabled(), (std::set<int>{1}));
  // Limits and heads stay.
  EXPECT_EQ(f.SG_O.Cell(2, 1), "20");
  EXPECT_EQ(f.SG_Nap.Cell(1, 1), "30");
}

TEST_F(Clearing, ClearAllKeepsTheLoadCommand) {
  f.SetCheckBox(true);
  f.Click(Button::Button2);
  EXPECT_EQ(w.Enabled(), (std::set<int>{1, 8}));
}

TEST_F(Clearing, ClearDistributionKeepsTheStages) {
  EXPECT_TRUE(f.Click(Button::Button6));
  EXPECT_TRUE(
      CellsAre(f.SG_3, 0, 1, {{"1", "", ""}, {"2", "", ""}, {"3", "", ""}, {"Сумма:", "", ""}}));
  EXPECT_EQ(f.eRM, "");
  EXPECT_EQ(w.Enabled(), (std::set<int>{2, 3, 4, 9, 10, 11, 12}));
  EXPECT_TRUE(HasTable(f, "STG1"));
  EXPECT_EQ(f.SG_2.Cell(0, 2), "60");
  EXPECT_EQ(f.SG_1.Cell(1, 1), "5");
}

TEST_F(Clearing, StageTablesFollowThePresentUnitCount) {
  struct Case {
    const char* N;
    std::vector<bool> left;  // STG1 ... STG4 still there
  };
  // N = 0 and 1 remove nothing, 4 removes STG1 to STG3, and 9 removes all four tables that exist.
  for (const Case& c :
       {Case{"0", {true, true, true, true}}, Case{"1", {true, true, true, true}},
        Case{"4", {false, false, false, true}}, Case{"9", {false, false, false, false}}}) {
    TestWindow fresh;
    for (int k = 1; k <= 4; ++k) HandStageTable(fresh.form.owner, k, {"1"}, {"1"});
    fresh.form.SetSpinText(Spin::seNA, c.N);
    // In a fresh window Button2 is unavailable and a click on it changes nothing, so the handler
    // is called directly.
    fresh.form.Button2Click();
    for (int k = 1; k <= 4; ++k)
      EXPECT_EQ(HasTable(fresh.form, ("STG" + std::to_string(k)).c_str()), c.left[k - 1])
          << "N = " << c.N << ", STG" << k;
  }
}

TEST(ClearingAFreshWindow, EndsInTheSameCommandState) {
  TestWindow w;
  w.form.buttons.ForwardPassDone();  // whatever the state, the same end
  // A false result means the handler reported no error.
  EXPECT_FALSE(w.Run([&] { w.form.Button2Click(); }));
  EXPECT_EQ(w.Enabled(), (std::set<int>{1}));
  EXPECT_EQ(w.form.SG_1.Cell(0, 0), "Номер агрегата");
}

}  // namespace
}  // namespace hydro
