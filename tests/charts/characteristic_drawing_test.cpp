/*
 * Tests DrawMainCharts and WidenMainChartAxes. DrawMainCharts fills a flow chart and a working
 * chart with one series per unit position. Position 1 comes from SG_1's rows, and each later
 * position comes from its STGk stage table, as built by CharacteristicTables. WidenMainChartAxes
 * pushes the drawn axis ends outward and leaves them manual. The fixture's single SeriesColorDraw
 * carries its colour sequence across successive Draw calls. The cases check titles, points, axis
 * ends, how manual ends react to a new station, empty sources, and the partial state left when a
 * cell fails to convert or a stage table is absent.
 */
#include "charts/characteristic_drawing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charts/characteristic_tables.h"
#include "tables/errors.h"

namespace hydro {
namespace {

using testing::CharacteristicTables;

// Returns the series' points in the order Series keeps them, which is ascending x.
std::vector<ChartPoint> PointsOf(const Chart& chart, int index) {
  return chart.SeriesAt(index).Points();
}

// Compares doubles exactly. A cell text such as "80,5" must therefore convert to exactly 80.5.
MATCHER_P2(IsPoint, x, y, "") {
  return arg.x == x && arg.y == y;
}

struct MainCharts : ::testing::Test {
  CharacteristicTables tables;
  Chart flow{FamilyTitles(Family::Flow)};
  Chart working{FamilyTitles(Family::Working)};
  SeriesColorDraw colorDraw;

  // Always draws from the fixture's own tables. A test that needs another station calls
  // DrawMainCharts directly instead.
  void Draw(int unitCount) {
    DrawMainCharts(flow, working, colorDraw, unitCount, tables.SG_1, tables.owner);
  }
};

TEST_F(MainCharts, OneSeriesPerPositionFromSG1AndTheStageTables) {
  tables.FillThreeUnits();
  Draw(3);
  for (const Chart* chart : {&flow, &working}) {
    ASSERT_EQ(chart->SeriesCount(), 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(chart->SeriesAt(i).Title(), "Агрегат_" + std::to_string(i + 1));
      EXPECT_EQ(chart->SeriesAt(i).LineWidth(), 2);
    }
  }
  using ::testing::ElementsAre;
  // Position 1: x comes from SG_1's power row (10, 20, 30) and flow comes from its first unit row
  // (5, 9, 14).
  EXPECT_THAT(PointsOf(flow, 0), ElementsAre(IsPoint(10, 5), IsPoint(20, 9), IsPoint(30, 14)));
  // The efficiency is SG_1's last row, not its second.
  EXPECT_THAT(PointsOf(working, 0),
              ElementsAre(IsPoint(10, 80.5), IsPoint(20, 85), IsPoint(30, 83.25)));
  // Stage rows run from the highest power down; the chart joins them upward.
  EXPECT_THAT(PointsOf(flow, 2), ElementsAre(IsPoint(30, 15.5), IsPoint(60, 27), IsPoint(90, 42)));
  // Position 2 on the working chart comes from STG1: x is column P (listed 60, 40, 20, drawn
  // ascending) and y is the КПД column.
  EXPECT_THAT(PointsOf(working, 1),
              ElementsAre(IsPoint(20, 81), IsPoint(40, 86.5), IsPoint(60, 84)));

  // Each automatic end is the extreme over all drawn points. Bottom runs 10…90 across SG_1 and
  // STG2, and flow runs 5…42.
  EXPECT_EQ(flow.BottomAxis().Minimum(), 10);
  EXPECT_EQ(flow.BottomAxis().Maximum(), 90);
  EXPECT_EQ(flow.LeftAxis().Minimum(), 5);
  EXPECT_EQ(flow.LeftAxis().Maximum(), 42);
  // The working range is 79.75 (STG2's last row) up to 88.125 (STG2's middle row).
  EXPECT_EQ(working.LeftAxis().Minimum(), 79.75);
  EXPECT_EQ(working.LeftAxis().Maximum(), 88.125);
}

TEST_F(MainCharts, ColoursAreDrawnPerPositionAndGoOnAcrossDrawings) {
  tables.FillThreeUnits();
  Draw(2);
  for (const Chart* chart : {&flow, &working}) {
    EXPECT_EQ(chart->SeriesAt(0).SeriesColor(), (Rgb{220, 8, 0}));
    EXPECT_EQ(chart->SeriesAt(1).SeriesColor(), (Rgb{171, 69, 51}));
  }
  Draw(2);
  // The second Draw continues the colour sequence, so position 1 gets a new colour. Each
  // position's colour is still shared by both charts, so one colour is drawn per position.
  EXPECT_NE(flow.SeriesAt(0).SeriesColor(), (Rgb{220, 8, 0}));
  EXPECT_EQ(flow.SeriesAt(0).SeriesColor(), working.SeriesAt(0).SeriesColor());
  EXPECT_EQ(flow.SeriesAt(1).SeriesColor(), working.SeriesAt(1).SeriesColor());
}

TEST_F(MainCharts, NoUnitsEmptiesBothChartsOneUnitListsItsPoints) {
  tables.FillThreeUnits();
  Draw(3);
  // Drawing zero units removes the series left by the previous drawing.
  Draw(0);
  EXPECT_EQ(flow.SeriesCount(), 0);
  EXPECT_EQ(working.SeriesCount(), 0);
  EXPECT_TRUE(flow.LegendEntries().empty());

  Draw(1);
  ASSERT_EQ(working.SeriesCount(), 1);
  std::vector<std::string> legend;
  for (const LegendEntry& e : working.LegendEntries()) legend.push_back(e.text);
  // With a single series, the legend lists its y values with a decimal comma and no trailing
  // zeros.
  EXPECT_EQ(legend, (std::vector<std::string>{"80,5", "85", "83,25"}));
}

TEST_F(MainCharts, WideningTakesTheDrawnEndsFiveFurther) {
  tables.FillThreeUnits();
  Draw(3);
  // Each end moves five outward. Bottom goes 10→5 and 90→95, flow goes 5→0 and 42→47, and working
  // goes 79.75→74.75 and 88.125→93.125.
  WidenMainChartAxes(flow, working);
  EXPECT_EQ(flow.BottomAxis().Minimum(), 5);
  EXPECT_EQ(flow.BottomAxis().Maximum(), 95);
  EXPECT_EQ(flow.LeftAxis().Minimum(), 0);
  EXPECT_EQ(flow.LeftAxis().Maximum(), 47);
  EXPECT_EQ(working.LeftAxis().Minimum(), 74.75);
  EXPECT_EQ(working.LeftAxis().Maximum(), 93.125);
  // A later drawing stays within the widened range.
  Draw(1);
  EXPECT_EQ(flow.BottomAxis().Minimum(), 5);
  EXPECT_EQ(flow.BottomAxis().Maximum(), 95);
}

// Manual ends never hide what is drawn: an end that points pass moves just
// far enough to show them before any widening; the others stay.
TEST_F(MainCharts, ManualAxesTakeInTheCurvesOfANewStation) {
  tables.FillThreeUnits();
  Draw(3);
  WidenMainChartAxes(flow, working);
  CharacteristicTables larger;
  larger.FillTwoLargerUnits();
  // Only ends that points pass move. Bottom max goes 95→600 (STG1's P), flow max goes 47→130, and
  // working max goes 93.125→97. Bottom min 5 and flow min 0 stay because every new point lies
  // above them.
  DrawMainCharts(flow, working, colorDraw, 2, larger.SG_1, larger.owner);
  auto ends = [](const Chart& c) {
    return std::vector<double>{c.BottomAxis().Minimum(), c.BottomAxis().Maximum(),
                               c.LeftAxis().Minimum(), c.LeftAxis().Maximum()};
  };
  EXPECT_EQ(ends(flow), (std::vector<double>{5, 600, 0, 130}));
  EXPECT_EQ(ends(working), (std::vector<double>{5, 600, 74.75, 97}));
  EXPECT_FALSE(flow.BottomAxis().AutomaticMaximum());
  // The next widening starts from there.
  WidenMainChartAxes(flow, working);
  // Widening adds five to each current end: 5→0, 600→605, 0→−5, 130→135.
  EXPECT_EQ(ends(flow), (std::vector<double>{0, 605, -5, 135}));
  // Curves inside the manual range change nothing.
  Draw(3);
  EXPECT_EQ(ends(flow), (std::vector<double>{0, 605, -5, 135}));
}

TEST_F(MainCharts, EmptySourcesGiveSeriesWithoutPoints) {
  // Gives SG_1 one row and only its heading column, so position 1 has no points. STG1 gets only
  // its two heading rows.
  tables.SetUnitOne({{}});  // SG_1 of a single column
  tables.AddStage(1, {});
  Draw(2);
  ASSERT_EQ(flow.SeriesCount(), 2);
  EXPECT_EQ(flow.SeriesAt(0).Count(), 0u);
  EXPECT_EQ(flow.SeriesAt(1).Count(), 0u);
  // An empty series still consumes the second colour of the sequence.
  EXPECT_EQ(flow.SeriesAt(1).SeriesColor(), (Rgb{171, 69, 51}));
}

TEST_F(MainCharts, ABadCellStopsWithTheSeriesAttachedBeforeIt) {
  tables.FillThreeUnits();
  // SetCell takes column, then row. Column 3, row 3 is the КПД cell of STG1's second data row,
  // which only the working series reads.
  tables.owner.FindComponent("STG1")->SetCell(3, 3, "8б,5");
  try {
    Draw(3);
    ADD_FAILURE() << "the bad cell was read";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'8б,5' is not a valid floating point value");
  }
  // Position 2's flow series is attached before its working series reads the bad cell. The working
  // chart therefore keeps only position 1.
  EXPECT_EQ(flow.SeriesCount(), 2);  // flow of position 2 was attached
  EXPECT_EQ(working.SeriesCount(), 1);
  EXPECT_EQ(flow.SeriesAt(1).Title(), "Агрегат_2");
}

TEST_F(MainCharts, AMissingStageTableStopsWithAClearMessage) {
  tables.FillThreeUnits();
  try {
    // FillThreeUnits creates no STG3, so position 4 fails after positions 1 to 3 are drawn on both
    // charts.
    Draw(4);
    ADD_FAILURE() << "drawn without STG3";
  } catch (const EStageTableMissing& e) {
    EXPECT_STREQ(e.what(),
                 "Нет таблицы этапа STG3: выполните прямой ход для текущего числа агрегатов");
  }
  EXPECT_EQ(flow.SeriesCount(), 3);
  EXPECT_EQ(working.SeriesCount(), 3);
}

}  // namespace
}  // namespace hydro
