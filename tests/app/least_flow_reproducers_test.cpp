// Stations whose distribution once used more water than it had to, typed
// into the window and distributed as a user would: the least flow of each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_window.h"
#include "support/window_station.h"

namespace hydro {
namespace {

struct Reproducer {
  const char* name;
  std::vector<std::string> points;
  std::vector<std::vector<std::string>> flows;
  std::vector<std::string> pmin;  // one for every unit, or one a unit
  std::vector<std::string> pmax;
  const char* power;
  const char* leastFlow;
};

TEST(LeastFlowReproducers, EachDistributionPassesTheLeastWater) {
  const Reproducer cases[] = {
      // 10 + 10 (15) once; unit 1 alone at 20 passes 8.
      {"a stopped unit passes no water",
       {"0", "10", "20"},
       {{"1", "5", "8"}, {"0", "10", "30"}},
       {"0"},
       {"20"},
       "20",
       "8"},
      // Unit 1 (Pmax 10) was given 20; unit 2 takes it within its limits.
      {"a single unit keeps its limits",
       {"0", "10", "20"},
       {{"1", "5", "7"}, {"0", "6", "9"}},
       {"0", "0"},
       {"10", "20"},
       "20",
       "9"},
      // 30 + 10 (16) once, unit 2 below its Pmin.
      {"Pmin takes part",
       {"0", "10", "20", "30"},
       {{"1", "5", "9", "14"}, {"1", "2", "9", "14"}},
       {"20"},
       {"30"},
       "40",
       "18"},
      // The forward pass said 17 and the distribution showed 23.
      {"the passes agree",
       {"0", "10"},
       {{"3", "6"}, {"3", "6"}, {"3", "9"}, {"3", "8"}},
       {"0"},
       {"10"},
       "20",
       "12"},
  };
  for (const Reproducer& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TestWindow w;
    TForm1& f = w.form;
    testing::StationInput in;
    in.h = 10;
    in.mode = c.pmax.size() == 1 ? 0 : 1;
    in.points = c.points;
    in.flows = c.flows;
    in.pmin = c.pmin;
    in.pmax = c.pmax;
    in.heads.assign(c.pmax.size(), "50");
    testing::EnterStation(f, in);
    ASSERT_FALSE(w.Click(Button::Button1).has_value());
    const int N = static_cast<int>(c.flows.size());
    // SG_2 shows the least flow at the level, the distribution sums to it.
    bool shown = false;
    for (int row = 2; row < f.SG_2.RowCount(); ++row) {
      if (f.SG_2.Cell(0, row) != c.power) continue;
      EXPECT_EQ(f.SG_2.Cell(1, row), c.leastFlow);
      shown = true;
    }
    EXPECT_TRUE(shown);
    ASSERT_FALSE(w.Run([&] {
                    f.ShowPage(TabSheet2);
                    f.SetPowerText(c.power);
                  }).has_value());
    ASSERT_FALSE(w.Click(Button::Button5).has_value());
    EXPECT_EQ(f.SG_3.Cell(2, N + 1), c.leastFlow);
  }
}

}  // namespace
}  // namespace hydro
