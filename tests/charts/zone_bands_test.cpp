// Unit 1's forbidden zones and repair mark shaded on its characteristic.
#include <gtest/gtest.h>

#include "charts/characteristic_drawing.h"
#include "charts/characteristic_tables.h"
#include "charts/chart_window.h"

namespace hydro {
namespace {

using testing::CharacteristicTables;

std::vector<ChartBand> Zones(Rgb color, std::vector<std::pair<double, double>> ends) {
  std::vector<ChartBand> bands;
  for (auto [from, to] : ends) bands.push_back({from, to, color, false});
  return bands;
}

TEST(ZoneBands, OneBandAZoneAndAHatchedOneOverTheWholeCharacteristicInRepair) {
  Series series;
  series.SetSeriesColor({1, 2, 3});
  for (double x : {30.0, 10.0, 20.0}) series.AddXY(x, 1);
  const Rgb c{1, 2, 3};
  const struct {
    UnitRestriction unit;
    std::vector<ChartBand> bands;
  } cases[] = {
      {{}, {}},
      {{{{12, 14}, {25, 40}}, false}, Zones(c, {{12, 14}, {25, 40}})},
      // A zone of no width forbids nothing and shows nothing.
      {{{{15, 15}}, false}, {}},
      {{{{12, 14}}, true}, {{12, 14, c, false}, {10, 30, c, true}}},
  };
  for (const auto& k : cases) EXPECT_EQ(FirstUnitBands(series, k.unit), k.bands);
  // Without two powers there is nothing to hatch.
  Series single;
  single.SetSeriesColor(c);
  single.AddXY(10, 1);
  EXPECT_TRUE(FirstUnitBands(single, {{}, true}).empty());
}

struct Drawn : ::testing::Test {
  CharacteristicTables tables;
  const UnitRestriction firstUnit{{{12, 14}, {25, 40}}, false};
  Drawn() { tables.FillThreeUnits(); }
};

TEST_F(Drawn, TheMainChartsShadeUnitOneInItsColourWithoutMovingTheAxes) {
  Chart flow{FamilyTitles(Family::Flow)};
  Chart working{FamilyTitles(Family::Working)};
  SeriesColorDraw colorDraw;
  DrawMainCharts(flow, working, colorDraw, 3, tables.SG_1, tables.owner, firstUnit);
  for (const Chart* chart : {&flow, &working}) {
    EXPECT_EQ(chart->Bands(), Zones(*chart->SeriesAt(0).SeriesColor(), {{12, 14}, {25, 40}}));
  }
  // The zone reaching 40 stays out of the axis ends, which the points make.
  EXPECT_EQ(flow.BottomAxis().Maximum(), 90);
  EXPECT_EQ(flow.BottomAxis().Minimum(), 10);

  // A drawing without zones leaves none; clearing takes them with the series.
  DrawMainCharts(flow, working, colorDraw, 3, tables.SG_1, tables.owner, firstUnit);
  flow.ClearSeries();
  EXPECT_TRUE(flow.Bands().empty());
  DrawMainCharts(flow, working, colorDraw, 3, tables.SG_1, tables.owner);
  EXPECT_TRUE(working.Bands().empty());
}

TEST_F(Drawn, AChartWindowShadesUnitOneInItsDefaultColourUntilClosed) {
  TFORM2 window;
  window.Open(3, 10, tables.SG_1, tables.owner, firstUnit);
  EXPECT_EQ(window.Chart1.Bands(), Zones(colors::kRed, {{12, 14}, {25, 40}}));
  window.FormClose();
  EXPECT_TRUE(window.Chart1.Bands().empty());
}

TEST_F(Drawn, AStopOnALaterPositionKeepsTheBandsOfUnitOne) {
  Chart chart{FamilyTitles(Family::Flow)};
  // Position 4 has no stage table.
  EXPECT_ANY_THROW(DrawFamily(chart, Family::Flow, 4, tables.SG_1, tables.owner, firstUnit));
  EXPECT_EQ(chart.SeriesCount(), 3);
  EXPECT_EQ(chart.Bands(), Zones(*chart.SeriesAt(0).SeriesColor(), {{12, 14}, {25, 40}}));
}

}  // namespace
}  // namespace hydro
