/*
 * Tests the two chart windows TFORM2 and TFORM3 when they are opened over the characteristic
 * tables. It checks their fixed captions, titles and legend font sizes, and that each opening
 * shows the window and moves manual axis ends further out. It also checks that a step below ten
 * makes the bottom axis manual, how series colours are given and how closing clears them, and what
 * is left after a table cell fails to convert. Every test gets its own tables and both windows
 * from the fixture, and Open always reads the tables' SG_1 and owner.
 */
#include "charts/chart_window.h"

#include <gtest/gtest.h>

#include <vector>

#include "charts/characteristic_tables.h"
#include "tables/errors.h"

namespace hydro {
namespace {

using testing::CharacteristicTables;

// A new fixture is built for each test, so axis ends widened in one test never carry into the
// next.
struct ChartWindows : ::testing::Test {
  CharacteristicTables tables;
  TFORM2 form2;
  TFORM3 form3;

  // The window reads the shared tables when this is called, so a test must fill or alter the
  // tables before opening.
  void Open(TChartWindow& form, int unitCount, int step) {
    form.Open(unitCount, step, tables.SG_1, tables.owner);
  }
  // Gives the ends in a fixed order (bottom minimum, bottom maximum, left minimum, left maximum),
  // so one vector comparison checks all four.
  static std::vector<double> Ends(const Chart& c) {
    return {c.BottomAxis().Minimum(), c.BottomAxis().Maximum(), c.LeftAxis().Minimum(),
            c.LeftAxis().Maximum()};
  }
};

TEST_F(ChartWindows, SettingsOfTheTwoWindows) {
  EXPECT_EQ(form2.Caption(), "График расходных характеристик");
  EXPECT_EQ(form3.Caption(), "График рабочих характеристик");
  EXPECT_EQ(form2.Chart1.Titles().chart, "Расходные характеристики");
  EXPECT_EQ(form3.Chart1.Titles().leftAxis, "КПД, %");
  EXPECT_EQ(form2.LegendFontPixels(), 13);
  EXPECT_EQ(form3.LegendFontPixels(), 16);
  EXPECT_FALSE(form2.Visible());
}

TEST_F(ChartWindows, EachOpeningWidensTheAxesAgain) {
  tables.FillThreeUnits();
  int shown = 0;
  form2.SetShowListener([&] { ++shown; });
  Open(form2, 3, 25);  // bottom margin 25 div 10 = 2
  EXPECT_TRUE(form2.Visible());
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(Ends(form2.Chart1), (std::vector<double>{8, 92, 0, 47}));
  // Opening again on the same data moves the bottom ends out by 2 more (8 to 6, 92 to 94) and the
  // left ends by 5 (0 to -5, 47 to 52), so the widening adds up over openings.
  Open(form2, 3, 25);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(Ends(form2.Chart1), (std::vector<double>{6, 94, -5, 52}));
  // The other window is untouched.
  EXPECT_TRUE(form3.Chart1.BottomAxis().AutomaticMinimum());
  EXPECT_EQ(form3.Chart1.SeriesCount(), 0);
}

TEST_F(ChartWindows, ANewStationBeyondTheManualAxesIsTakenInBeforeWidening) {
  tables.FillThreeUnits();
  Open(form2, 3, 25);
  EXPECT_EQ(Ends(form2.Chart1), (std::vector<double>{8, 92, 0, 47}));
  CharacteristicTables larger;
  larger.FillTwoLargerUnits();
  form2.Open(2, 25, larger.SG_1, larger.owner);
  // Greatest power 600 and flow 130 were outside: the ends moved there, then
  // widened by 2 and 5; the least ends held every point and only widened.
  EXPECT_EQ(Ends(form2.Chart1), (std::vector<double>{6, 602, -5, 135}));
}

TEST_F(ChartWindows, AStepBelowTenMakesTheBottomAxisManualWithoutWidening) {
  tables.FillThreeUnits();
  // Step 9 is below ten: the bottom axis becomes manual on both ends, yet the expected ends carry
  // no added margin.
  Open(form3, 3, 9);
  const Chart& c = form3.Chart1;
  EXPECT_FALSE(c.BottomAxis().AutomaticMinimum());
  EXPECT_FALSE(c.BottomAxis().AutomaticMaximum());
  EXPECT_EQ(Ends(c), (std::vector<double>{10, 90, 74.75, 93.125}));
}

TEST_F(ChartWindows, SeriesKeepTheirDefaultColoursAndCloseEmptiesTheChart) {
  tables.FillThreeUnits();
  Open(form2, 3, 10);
  const std::vector<Rgb> expected = {colors::kRed, colors::kGreen, colors::kYellow};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(form2.Chart1.SeriesAt(i).SeriesColor(), expected[i]);
    EXPECT_EQ(form2.Chart1.SeriesAt(i).Title(), "Агрегат_" + std::to_string(i + 1));
  }
  // The ends are saved before closing to show that closing removes the series but keeps the axis
  // ends.
  const auto ends = Ends(form2.Chart1);
  form2.FormClose();
  EXPECT_FALSE(form2.Visible());
  EXPECT_EQ(form2.Chart1.SeriesCount(), 0);
  EXPECT_EQ(Ends(form2.Chart1), ends);
  // After the close, two new series start again from red and green rather than continuing the
  // earlier colours.
  Open(form2, 2, 10);
  EXPECT_EQ(form2.Chart1.SeriesAt(0).SeriesColor(), colors::kRed);
  EXPECT_EQ(form2.Chart1.SeriesAt(1).SeriesColor(), colors::kGreen);
}

TEST_F(ChartWindows, ABadCellLeavesTheWindowShownAndTheAxesAsTheyWere) {
  tables.FillThreeUnits();
  // Cell (1, 2) of STG2 gets text that is not a number, so the conversion fails while that table
  // is read.
  tables.owner.FindComponent("STG2")->SetCell(1, 2, "x");
  EXPECT_THROW(Open(form2, 3, 10), EConvertError);
  EXPECT_TRUE(form2.Visible());
  // The throw comes after the window is shown and two series are added, but before either axis is
  // made manual.
  EXPECT_EQ(form2.Chart1.SeriesCount(), 2);
  EXPECT_TRUE(form2.Chart1.LeftAxis().AutomaticMinimum());
  EXPECT_TRUE(form2.Chart1.BottomAxis().AutomaticMaximum());
  EXPECT_THROW(Open(form2, 4, 10), EConvertError);  // STG2 is reached before STG3
  // Once STG2 is gone, the same opening fails with a missing stage table instead of a conversion
  // error.
  tables.owner.Free(tables.owner.FindComponent("STG2"));
  EXPECT_THROW(Open(form2, 3, 10), EStageTableMissing);
}

TEST_F(ChartWindows, OneUnitListsThePointsInTheLegend) {
  tables.FillThreeUnits();
  // With one unit the legend lists the points: three entries, and the third reads "14".
  Open(form2, 1, 10);
  const auto legend = form2.Chart1.LegendEntries();
  ASSERT_EQ(legend.size(), 3u);
  EXPECT_EQ(legend[2].text, "14");
}

}  // namespace
}  // namespace hydro
