// The operating chart over heads: at every head the one engine's pass over
// the station with its units at that head, so that at a sheet's own head it
// is that sheet's operating chart; heads shared over threads give the same
// chart; bad ranges and heads outside the family are refused before any pass;
// a cancel stops every pass.
#include "compute/chart/heads_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <thread>

#include "compute/chart/operating_chart.h"
#include "compute/pass/station_pass.h"
#include "tables/errors.h"

namespace hydro {
namespace {

// Three units, points 0, 5, ... 60; the flow at a power falls as the head
// rises (the same power from less water), unit 3 reaches 60 only from 85 m.
HeadFamily ThreeUnits() {
  std::vector<HeadSheet> sheets;
  for (double head : {92.0, 78.0, 85.0}) {
    HeadSheet sheet{HeadText(head), head, {}, {}};
    for (int p = 0; p <= 60; p += 5) sheet.powerPoints.push_back(p);
    for (int u = 1; u <= 3; ++u) {
      std::vector<std::optional<double>> flows;
      for (int p = 0; p <= 60; p += 5) {
        const double q = (4 + u + p * (0.9 + 0.03 * u) + p * p * 0.002 * u) * 85 / head;
        flows.push_back(std::round(q * 1000) / 1000);
      }
      if (u == 3 && head < 85) flows.back().reset();
      sheet.flows.push_back(flows);
    }
    sheets.push_back(sheet);
  }
  return HeadFamily(sheets);
}

Station Limits() {
  Station station;
  station.step = 5;
  station.limitsMode = 1;
  for (int u = 1; u <= 3; ++u) {
    StationUnit unit;
    unit.pmin = u == 2 ? 10 : 0;
    unit.pmax = 60;
    station.units.push_back(unit);
  }
  station.units[0].restriction.zones = {{20, 30}};
  return station;
}

// The operating chart of the station at one head, run alone.
OperatingChart OneHead(double head) {
  const HeadFamily family = ThreeUnits();
  Station station = Limits();
  for (StationUnit& unit : station.units) unit.head = head;
  const StationPass pass(family.AtHeads(station), WorkSharing{1, false});
  return BuildOperatingChart(pass.DistributionSettings(),
                             {pass.Tables(), pass.Table("SG_O"), pass.Table("SG_1"),
                              pass.Table("SG_2"), pass.Table("SG_Nap")});
}

// The chart over heads at each of its heads against that head's chart run
// alone: every level of it, and nothing where it has no level.
void ExpectEachHeadsOperatingChart(const HeadsChart& chart, const std::vector<double>& heads) {
  ASSERT_EQ(chart.heads, heads);
  ASSERT_EQ(chart.flow.size(), heads.size());
  for (std::size_t h = 0; h < heads.size(); ++h) {
    SCOPED_TRACE(heads[h]);
    const OperatingChart one = OneHead(heads[h]);
    std::size_t found = 0;
    for (std::size_t r = 0; r < chart.power.size(); ++r) {
      const auto level = std::find(one.power.begin(), one.power.end(), chart.power[r]);
      if (level == one.power.end()) {
        EXPECT_FALSE(chart.flow[h][r]) << chart.power[r];
        EXPECT_FALSE(chart.running[h][r]) << chart.power[r];
        continue;
      }
      const std::size_t l = static_cast<std::size_t>(level - one.power.begin());
      ++found;
      EXPECT_EQ(chart.powerText[r], one.powerText[l]);
      EXPECT_EQ(chart.flow[h][r], one.flowSum[l]) << chart.power[r];
      EXPECT_EQ(chart.running[h][r], one.Running(l)) << chart.power[r];
      EXPECT_EQ(chart.efficiency[h][r], one.efficiency[l]) << chart.power[r];
    }
    EXPECT_EQ(found, one.Levels());
  }
}

TEST(HeadsChart, AtEachHeadIsThatHeadsOperatingChart) {
  // From 85 m every head reaches the same levels.
  const std::vector<double> high = {85, 88.5, 92};
  ExpectEachHeadsOperatingChart(BuildHeadsChart(Limits(), ThreeUnits(), high), high);
  const std::vector<double> heads = {78, 81.5, 85, 92};
  const HeadsChart chart = BuildHeadsChart(Limits(), ThreeUnits(), heads);
  ExpectEachHeadsOperatingChart(chart, heads);
  // The power column rises, and the top level (180: unit 3 at 60) is not
  // reached below 85 m, where unit 3 cannot give 60.
  EXPECT_TRUE(std::is_sorted(chart.power.begin(), chart.power.end()));
  ASSERT_EQ(chart.power.back(), 180);
  EXPECT_FALSE(chart.flow[0].back());
  EXPECT_FALSE(chart.flow[1].back());
  EXPECT_TRUE(chart.flow[2].back());
  // Less water for the same power at a higher head.
  const std::size_t r = 20;  // 100
  EXPECT_LT(*chart.flow[3][r], *chart.flow[0][r]);
  EXPECT_GT(*chart.efficiency[3][r], *chart.efficiency[0][r]);
}

TEST(HeadsChart, TheSharingOfHeadsOverThreadsChangesNothing) {
  const std::vector<double> heads = HeadsOfRange({78, 92, 0.5});
  const HeadsChart one = BuildHeadsChart(Limits(), ThreeUnits(), heads, WorkSharing{1, false});
  const HeadsChart many = BuildHeadsChart(Limits(), ThreeUnits(), heads, WorkSharing{4, true});
  EXPECT_EQ(one.power, many.power);
  EXPECT_EQ(one.flow, many.flow);
  EXPECT_EQ(one.running, many.running);
  EXPECT_EQ(one.efficiency, many.efficiency);
}

TEST(HeadsChart, RangesAreReadAndBadOnesRefused) {
  EXPECT_EQ(HeadsOfRange(ParseHeadRange("78:92:1")).size(), 15u);
  EXPECT_EQ(HeadsOfRange(ParseHeadRange("78,5:79.5:0,25")),
            (std::vector<double>{78.5, 78.75, 79, 79.25, 79.5}));
  EXPECT_EQ(HeadsOfRange(ParseHeadRange("78:79:0,3")), (std::vector<double>{78, 78.3, 78.6, 78.9}));
  EXPECT_EQ(HeadsOfRange(ParseHeadRange("85:85:1")), (std::vector<double>{85}));
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {"78:92", "Диапазон напоров «78:92»: нужно «от:до:шаг» в метрах, например «78:92:1»"},
      {"78:92:1:2", "нужно «от:до:шаг»"},
      {"78::1", "Диапазон напоров: конечный напор — не указан"},
      {"сто:92:1", "Диапазон напоров: начальный напор — «сто», а нужно число"},
      {"92:78:1", "Диапазон напоров 92:78:1: начальный напор больше конечного"},
      {"78:92:0", "Диапазон напоров 78:92:0: шаг напора должен быть больше 0 м"},
      {"78:92:-1", "шаг напора должен быть больше 0 м"},
      {"0:92:1", "начальный напор должен быть больше 0 м"},
      {"1:5000:1", "напоров 5000, а можно не больше 1000: увеличьте шаг"},
  };
  for (const auto& c : cases) {
    try {
      ParseHeadRange(c.text);
      ADD_FAILURE() << c.text << " was taken";
    } catch (const ERangeError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos)
          << c.text << ": " << e.what();
    }
  }
}

TEST(HeadsChart, AHeadOutsideTheFamilyIsRefusedNamingTheRange) {
  try {
    BuildHeadsChart(Limits(), ThreeUnits(), HeadsOfRange({77, 80, 1}));
    ADD_FAILURE() << "77 m was taken";
  } catch (const ERangeError& e) {
    EXPECT_STREQ(e.what(), "Напор 77 м вне семейства характеристик: от 78 до 92 м");
  }
}

// Stops after `calls` questions, recording the threads that asked and what
// they were told.
class StopAfter : public PassControl {
 public:
  explicit StopAfter(int calls) : calls_(calls) {}
  bool Continue(int stage, int stages, long long done, long long levels) override {
    std::lock_guard lock(lock_);
    threads.insert(std::this_thread::get_id());
    EXPECT_EQ(stage, 1);
    EXPECT_EQ(stages, 1);
    EXPECT_LE(done, levels);
    lastDone = done;
    return --calls_ > 0;
  }
  std::set<std::thread::id> threads;
  long long lastDone = -1;

 private:
  std::mutex lock_;
  int calls_;
};

TEST(HeadsChart, ACancelStopsEveryPassAndTheControlIsAskedFromTheCallerAlone) {
  const std::vector<double> heads = HeadsOfRange({78, 92, 0.5});
  for (int calls : {1, 5, 40}) {
    SCOPED_TRACE(calls);
    StopAfter control(calls);
    EXPECT_THROW(BuildHeadsChart(Limits(), ThreeUnits(), heads, WorkSharing{2, true}, &control),
                 ECancelled);
    EXPECT_EQ(control.threads, std::set<std::thread::id>{std::this_thread::get_id()});
  }
  StopAfter never(1 << 30);
  BuildHeadsChart(Limits(), ThreeUnits(), heads, WorkSharing{2, true}, &never);
  EXPECT_EQ(never.lastDone, static_cast<long long>(heads.size()));  // told at the end
}

}  // namespace
}  // namespace hydro
