#include "compute/pass/pass_work.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compute/pass/forward_pass.h"
#include "support/station.h"
#include "tables/errors.h"

namespace hydro {
namespace {

using testing::StationInput;
using testing::StationTables;

UnitLimits Limits(std::vector<double> pmax) {
  UnitLimits limits;
  limits.Pmin.SetLength(pmax.size());
  limits.Pmax.SetLength(pmax.size());
  limits.Head.SetLength(pmax.size());
  for (std::size_t u = 0; u < pmax.size(); ++u) limits.Pmax[u] = pmax[u];
  return limits;
}

// Stations that fit and stations that do not, by their limits and step.
TEST(PassWork, EstimateFollowsTheSearchThatTheLimitsAllow) {
  const struct {
    const char* name;
    std::vector<double> pmax;
    int h;
    bool fits;
  } cases[] = {
      // Two units of 1,000,000 MW at step 1: 2 million levels of up to a
      // million exact loads, whose search passes over runs of them.
      {"two large units, exact loads", {1e6, 1e6}, 1, true},
      {"the largest benchmark station", std::vector<double>(100, 1000), 1, true},
      // The same with limits that are no multiples of the step: every split of
      // a level is tried, about 10^12 of them.
      {"two large units, loads off the step", {1e6 + 0.3, 1e6}, 1, false},
      {"the same at a step of 1000", {1e6 + 0.3, 1e6}, 1000, true},
      // Beyond the level bounds the pass stops at that stage, so only the
      // stages before it count.
      {"levels refused by their own bound", {1e9, 1e9}, 1, true},
  };
  for (const auto& c : cases) {
    ForwardPassSettings settings{static_cast<int>(c.pmax.size()), 0, c.h, 1};
    const PassWork work = EstimatePassWork(settings, Limits(c.pmax));
    EXPECT_EQ(work.seconds <= kLongestPassSeconds, c.fits) << c.name << ": " << work.seconds;
  }
}

// A pass refused for its work changes nothing: no efficiency row, no stage
// table; the message tells the user to raise the step.
TEST(PassWork, LongPassIsRefusedBeforeItBegins) {
  StationInput in;
  in.h = 1;
  in.points = {"0", "10"};
  in.flows = {{"1", "2"}, {"1", "2"}};
  in.pmin = {"0", "0"};
  in.pmax = {"1000000,3", "1000000"};
  in.heads = {"50", "50"};
  for (bool fast : {false, true}) {
    StationTables s;
    s.Fill(in);
    const int rows = s.SG_1.RowCount();
    auto tables = s.Tables();
    try {
      if (fast) {
        ForwardPass(s.Settings(), tables, s.arrays);
      } else {
        ForwardPassLiteral(s.Settings(), tables, s.arrays);
      }
      ADD_FAILURE() << "the pass was not refused";
    } catch (const ETooManyLevels& e) {
      EXPECT_NE(std::string(e.what()).find("увеличьте шаг"), std::string::npos) << e.what();
    }
    EXPECT_EQ(s.SG_1.RowCount(), rows);
    EXPECT_EQ(s.owner.FindComponent("STG1"), nullptr);
  }
}

}  // namespace
}  // namespace hydro
