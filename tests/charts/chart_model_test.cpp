/*
 * Tests the chart model. Series keeps its points sorted by x, placing equal x after those already
 * present. SeriesColorDraw yields a colour sequence. Chart gives each attached series a default
 * colour, skipping taken ones, and Repaint sets automatic axis ends from all points. Manual ends
 * move only as far as needed to show a point and never move back. An end set past the other is
 * refused, and the legend lists series titles or, for a lone series, its points.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "charts/chart.h"
#include "charts/series.h"
#include "charts/series_color_draw.h"
#include "tables/errors.h"

namespace hydro {
namespace {

// Gives the y values in stored order. The cases use y to tag the order in which points were added.
std::vector<double> Ys(const Series& s) {
  std::vector<double> ys;
  for (const ChartPoint& p : s.Points()) ys.push_back(p.y);
  return ys;
}

// Mixed case: points with x 5, 1, 5, 3, 1 tagged y 1 to 5 sort to x 1(2), 1(5), 3(4), 5(1), 5(3),
// giving {2, 5, 4, 1, 3}.
TEST(Series, PointsGoInAscendingXEqualXAfterThoseAlreadyThere) {
  struct Case {
    const char* name;
    std::vector<ChartPoint> added;  // y tags the order of adding
    std::vector<double> expectedYs;
  };
  const std::vector<Case> cases = {
      {"ascending", {{1, 1}, {2, 2}, {3, 3}}, {1, 2, 3}},
      {"descending", {{3, 1}, {2, 2}, {1, 3}}, {3, 2, 1}},
      {"equal x ascending", {{1, 1}, {2, 2}, {2, 3}, {3, 4}}, {1, 2, 3, 4}},
      {"equal x descending", {{3, 1}, {2, 2}, {2, 3}, {1, 4}, {2, 5}}, {4, 2, 3, 5, 1}},
      {"mixed", {{5, 1}, {1, 2}, {5, 3}, {3, 4}, {1, 5}}, {2, 5, 4, 1, 3}},
  };
  for (const Case& c : cases) {
    Series s;
    for (const ChartPoint& p : c.added) s.AddXY(p.x, p.y);
    EXPECT_EQ(Ys(s), c.expectedYs) << c.name;
    // Reading does not disturb a later insertion.
    s.AddXY(-1, 99);
    EXPECT_EQ(s.Points().front().y, 99) << c.name;
  }
}

TEST(SeriesColorDraw, FirstColoursOfARunAndTheDrawsBehindThem) {
  SeriesColorDraw draw;
  EXPECT_EQ(draw.Next(), (Rgb{220, 8, 0}));
  EXPECT_EQ(draw.Next(), (Rgb{171, 69, 51}));
  SeriesColorDraw fresh;
  EXPECT_EQ(fresh.Draw(), 0);  // state 1: blue of the first colour
  EXPECT_EQ(fresh.Draw(), 8);
}

std::unique_ptr<Series> SeriesOf(std::vector<ChartPoint> points) {
  auto s = std::make_unique<Series>();
  for (const ChartPoint& p : points) s->AddXY(p.x, p.y);
  return s;
}

TEST(Chart, DefaultColoursSkipThePanelColourAndThoseTaken) {
  Chart chart;
  const std::vector<Rgb> expected = {
      colors::kRed,  colors::kGreen,   colors::kYellow, colors::kBlue, colors::kWhite,
      colors::kGray, colors::kFuchsia, colors::kTeal,   colors::kNavy, colors::kMaroon,
      colors::kLime, colors::kOlive,   colors::kPurple, colors::kAqua, colors::kBlack,
      colors::kRed,  colors::kRed};
  // After the fifteen listed colours, the 16th and 17th defaults both fall back to red.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Series& s = chart.Attach(std::make_unique<Series>());
    EXPECT_EQ(s.SeriesColor(), expected[i]) << "series " << i + 1;
  }

  // A colour of its own is kept, and the next default skips it.
  Chart other;
  auto own = std::make_unique<Series>();
  own->SetSeriesColor(colors::kRed);
  EXPECT_EQ(other.Attach(std::move(own)).SeriesColor(), colors::kRed);
  // Red is already taken by the series with its own colour, so the first default becomes green.
  EXPECT_EQ(other.Attach(std::make_unique<Series>()).SeriesColor(), colors::kGreen);
  // Clearing frees every colour.
  other.ClearSeries();
  EXPECT_EQ(other.SeriesCount(), 0);
  EXPECT_EQ(other.Attach(std::make_unique<Series>()).SeriesColor(), colors::kRed);
}

TEST(Chart, AutomaticEndsFollowThePointsManualEndsStayUnlessTheyHideOne) {
  Chart chart;
  chart.Attach(SeriesOf({{10, -2}, {30, 7}}));
  chart.Attach(SeriesOf({{5, 1}, {20, 9.5}}));
  // Automatic ends span every point of every series: x 5…30, y −2…9.5.
  chart.Repaint();
  EXPECT_EQ(chart.BottomAxis().Minimum(), 5);
  EXPECT_EQ(chart.BottomAxis().Maximum(), 30);
  EXPECT_EQ(chart.LeftAxis().Minimum(), -2);
  EXPECT_EQ(chart.LeftAxis().Maximum(), 9.5);

  // Makes both left ends manual and moves each five outward: −2→−7 and 9.5→14.5.
  WidenAxis(chart.LeftAxis(), 5);
  EXPECT_FALSE(chart.LeftAxis().AutomaticMinimum());
  EXPECT_FALSE(chart.LeftAxis().AutomaticMaximum());
  EXPECT_EQ(chart.LeftAxis().Minimum(), -7);
  EXPECT_EQ(chart.LeftAxis().Maximum(), 14.5);

  chart.ClearSeries();
  chart.Attach(SeriesOf({{100, 0}}));
  chart.Repaint();
  EXPECT_EQ(chart.LeftAxis().Minimum(), -7);  // manual, the point inside: kept
  EXPECT_EQ(chart.LeftAxis().Maximum(), 14.5);
  EXPECT_EQ(chart.BottomAxis().Minimum(), 100);  // automatic: the one point
  EXPECT_EQ(chart.BottomAxis().Maximum(), 100);

  // A manual end never hides a drawn point: it moves just far enough.
  chart.Attach(SeriesOf({{50, 100}, {60, -20}}));
  // The points at y 100 and −20 lie outside −7…14.5, so the manual ends move exactly to them and
  // stay manual.
  chart.Repaint();
  EXPECT_EQ(chart.LeftAxis().Minimum(), -20);
  EXPECT_EQ(chart.LeftAxis().Maximum(), 100);
  EXPECT_FALSE(chart.LeftAxis().AutomaticMaximum());
  chart.ClearSeries();
  chart.Attach(SeriesOf({{1, 3}}));
  chart.Repaint();  // it does not come back
  EXPECT_EQ(chart.LeftAxis().Minimum(), -20);
  EXPECT_EQ(chart.LeftAxis().Maximum(), 100);

  // With no point at all the automatic ends become 0.
  chart.ClearSeries();
  // An attached series with no points gives automatic ends of 0 and 0.
  chart.Attach(std::make_unique<Series>());
  chart.Repaint();
  EXPECT_EQ(chart.BottomAxis().Minimum(), 0);
  EXPECT_EQ(chart.BottomAxis().Maximum(), 0);
}

TEST(Chart, AnEndIsNeverSetPastTheOther) {
  Chart chart;
  chart.Attach(SeriesOf({{1, 1}, {3, 3}}));
  chart.Repaint();
  ChartAxis& axis = chart.BottomAxis();
  // Refused because 3.5 exceeds the current maximum of 3; the ends stay 1…3, as the checks below
  // show.
  EXPECT_THROW(axis.SetMinimum(3.5), EChartException);
  EXPECT_THROW(axis.SetMaximum(0.5), EChartException);
  try {
    axis.SetMinimum(4);
    ADD_FAILURE() << "a minimum above the maximum was taken";
  } catch (const EChartException& e) {
    EXPECT_STREQ(e.what(), "Axis Minimum Value must be <= Maximum");
  }
  EXPECT_EQ(axis.Minimum(), 1);
  EXPECT_EQ(axis.Maximum(), 3);
  axis.SetMinimum(3);  // equal ends are allowed
  EXPECT_EQ(axis.Minimum(), 3);
}

TEST(Chart, LegendListsSeriesTitlesOrTheOnlySeriesPoints) {
  Chart chart;
  EXPECT_TRUE(chart.LegendEntries().empty());

  auto only = SeriesOf({{20, 9.25}, {10, 0.5}, {30, 14}});
  only->SetTitle("Агрегат_1");
  chart.Attach(std::move(only));
  // For a single series, the entries are its points in x order with y written using a decimal
  // comma: 10→"0,5", 20→"9,25", 30→"14". Each entry is coloured with the series colour.
  const auto points = chart.LegendEntries();
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0].text, "0,5");
  EXPECT_EQ(points[1].text, "9,25");
  EXPECT_EQ(points[2].text, "14");
  EXPECT_EQ(points[0].color, colors::kRed);
  // With argument 2, only two of the three points are returned.
  EXPECT_EQ(chart.LegendEntries(2).size(), 2u);

  auto second = SeriesOf({{1, 1}});
  second->SetTitle("Агрегат_2");
  chart.Attach(std::move(second));
  // With two series, the legend switches to titles, each in its series colour; the second default
  // is green.
  const auto titles = chart.LegendEntries();
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(titles[0].text, "Агрегат_1");
  EXPECT_EQ(titles[1].text, "Агрегат_2");
  EXPECT_EQ(titles[1].color, colors::kGreen);
}

}  // namespace
}  // namespace hydro
