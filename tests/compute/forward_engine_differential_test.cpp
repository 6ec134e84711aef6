// Runs the fast forward pass and the literal one on the same random stations
// and compares everything they leave: every stored cell of every table, the
// owner's tables in order, every array entry, and the error.
// HYDRO_DIFF_STATIONS=<count> runs more stations (HYDRO_DIFF_SEED=<seed> moves
// the start).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "compute/pass/forward_pass.h"
#include "support/station.h"
#include "support/table_compare.h"
#include "tables/errors.h"
#include "tables/float_ops.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

using testing::StationInput;
using testing::StationTables;

using Pass = std::function<void(const ForwardPassSettings&, ForwardPassTables&, ForwardArrays&)>;

struct Outcome {
  std::string kind;  // empty when the pass ended normally
  std::string message;
};

Outcome RunPass(const Pass& pass, StationTables& s) {
  auto tables = s.Tables();
  try {
    pass(s.Settings(), tables, s.arrays);
  } catch (const Exception& e) {
    return {e.Kind(), e.what()};
  }
  return {};
}

::testing::AssertionResult SameState(const StationTables& expected, const StationTables& actual) {
  const auto a = expected.owner.Components();
  const auto b = actual.owner.Components();
  if (a.size() != b.size())
    return ::testing::AssertionFailure() << "component count " << a.size() << " vs " << b.size();
  for (std::size_t k = 0; k < a.size(); ++k) {
    auto same = testing::SameTable(*a[k], *b[k]);
    if (!same) return same;
  }
  return testing::SameArrays(expected.arrays, actual.arrays);
}

// Says stop at its n-th question (never when n is 0) and remembers where.
class StopAtQuestion : public PassControl {
 public:
  explicit StopAtQuestion(int n) : left_(n) {}
  bool Continue(int stage, int, long long done, long long levels) override {
    if (left_ == 0 || --left_ > 0) return true;
    stage_ = stage;
    done_ = done;
    levels_ = levels;
    return false;
  }
  int stage_ = 0;  // 0: never stopped
  long long done_ = 0;
  long long levels_ = 0;  // 0 at a stage's start

 private:
  int left_;
};

// Says stop before level done + 1 of the stage, or at its start (levels 0).
class StopAtLevel : public PassControl {
 public:
  StopAtLevel(int stage, long long done, long long levels)
      : stage_(stage), done_(done), atStart_(levels == 0) {}
  bool Continue(int stage, int, long long done, long long levels) override {
    return stage != stage_ || done != done_ || (levels == 0) != atStart_;
  }

 private:
  int stage_;
  long long done_;
  bool atStart_;
};

// Runs the fast pass on one set of tables and the literal pass on another,
// both filled alike, station after station; compares after every pass. With
// `stopAtQuestion`, the fast pass is told to stop at that question, and the
// literal one before the same level.
struct Twin {
  StationTables literal;
  StationTables fast;
  WorkSharing sharing;  // of the fast pass
  int stopAtQuestion = 0;

  ::testing::AssertionResult Pass(const StationInput& in, Outcome* seen = nullptr) {
    literal.Fill(in);
    fast.Fill(in);
    StopAtQuestion fastControl(stopAtQuestion);
    const Outcome actual = RunPass(
        [&](const ForwardPassSettings& settings, ForwardPassTables& tables, ForwardArrays& arrays) {
          ForwardPass(settings, tables, arrays, sharing, &fastControl);
        },
        fast);
    StopAtLevel literalControl(fastControl.stage_, fastControl.done_, fastControl.levels_);
    const Outcome expected = RunPass(
        [&](const ForwardPassSettings& settings, ForwardPassTables& tables, ForwardArrays& arrays) {
          ForwardPassLiteral(settings, tables, arrays, &literalControl);
        },
        literal);
    if (seen) *seen = expected;
    if (expected.kind != actual.kind || expected.message != actual.message)
      return ::testing::AssertionFailure()
             << "error: expected " << (expected.kind.empty() ? "none" : expected.kind) << " \""
             << expected.message << "\", got " << (actual.kind.empty() ? "none" : actual.kind)
             << " \"" << actual.message << "\"";
    return SameState(literal, fast);
  }

  // Texts a station of an earlier run may have left in the hidden tables and SG_2.
  void Litter(std::mt19937_64& rng) {
    const char* junk[] = {"", "5", "10", "0", "abc", "12,5", "1E4000", "  7  ", "-0"};
    std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(junk)) - 1);
    const int columns = static_cast<int>(rng() % 40);
    for (int c = 0; c < columns; ++c) {
      for (int row = 0; row < 2; ++row) {
        const char* p = junk[pick(rng)];
        const char* q = junk[pick(rng)];
        for (StationTables* s : {&literal, &fast}) {
          s->STG_P.SetCell(c, row, p);
          s->STG_Q.SetCell(c, row, q);
        }
      }
    }
    const int rows = static_cast<int>(rng() % 30);
    for (int row = 0; row < rows; ++row) {
      const char* t = junk[pick(rng)];
      for (StationTables* s : {&literal, &fast}) s->SG_2.SetCell(1, row, t);
    }
  }
};

class RandomStations {
 public:
  explicit RandomStations(std::uint64_t seed) : rng_(seed) {}

  StationInput Next() {
    StationInput in;
    // Some stations give unit n many loads per level, so that the search
    // passes over runs of splits; they have few units, the literal pass being slow.
    const bool manyLoads = Chance(0.12);
    const int N = manyLoads ? Int(2, 3) : (Chance(0.04) ? Int(0, 1) : Int(2, 8));
    in.h = manyLoads ? Pick<int>({1, 1, 2, 5})
                     : (Chance(0.5) ? Pick<int>({1, 2, 5, 10, 25, 50}) : Int(1, 50));
    const int h = in.h;
    in.mode = Chance(0.04) ? -1 : (Chance(0.2) ? 0 : 1);
    const int limitRows = in.mode == 0 ? 1 : N;

    int largest = 0;
    for (int u = 0; u < std::max(limitRows, 1); ++u) {
      const int steps = manyLoads ? Int(33, 70) : Int(0, 6);
      largest = std::max(largest, steps * h);
      in.pmin.push_back(Chance(0.01) ? "x"
                                     : (Chance(0.3) ? std::to_string(Int(0, steps) * h) : "0"));
      in.pmax.push_back(Limit(steps, h));
      in.heads.push_back(Head());
    }
    // Forbidden zones, repair marks and units that must run; a zone's ends on
    // the grid or off it.
    for (int u = 0; u < N && Chance(0.4); ++u) {
      UnitRestriction r;
      r.inRepair = Chance(0.1);
      r.mustRun = Chance(0.3);
      for (int z = Int(0, 3); z > 0; --z) {
        const double from = Int(0, std::max(largest, 1)) + (Chance(0.2) ? 0.5 : 0.0);
        r.zones.push_back({from, from + Int(1, std::max(2 * h, 2))});
      }
      in.restrictions.push_back(r);
    }

    // Points on the grid of the step, or every few steps (levels between
    // them unreachable).
    std::vector<std::string> points;
    const int spacing = Chance(0.1) ? h * Int(2, 3) : h;
    for (int p = 0; p <= largest; p += spacing) points.push_back(std::to_string(p));
    if (Chance(0.1)) {  // more points than levels
      const int extra = Int(1, 30);
      for (int k = 1; k <= extra; ++k) points.push_back(std::to_string(largest + k * h));
    }
    auto anyPoint = [&] { return Int(0, static_cast<int>(points.size()) - 1); };
    if (Chance(0.15)) {
      const std::string twice = points[anyPoint()];
      points.insert(points.begin() + anyPoint(), twice);
    }
    if (Chance(0.1) && points.size() > 1) points.erase(points.begin() + anyPoint());
    if (Chance(0.1)) std::shuffle(points.begin(), points.end(), rng_);
    if (Chance(0.05)) points[anyPoint()] = Pick<std::string>({"2,5", "0,1", "-10", "1E20"});
    if (Chance(0.02)) points[anyPoint()] = Pick<std::string>({"", "abc", "1.5"});
    if (Chance(0.03)) points.clear();
    in.points = points;

    const int style = manyLoads && Chance(0.5) ? 4 : Int(0, 5);
    for (int u = 0; u < N; ++u) {
      std::vector<std::string> row;
      const bool dear = Chance(0.015);  // flows above the first best: no split accepted
      const double curve = 0.001 + 0.02 * Int(0, 100) / 100.0;
      for (std::size_t j = 0; j < points.size(); ++j) row.push_back(Flow(style, dear, j, curve));
      in.flows.push_back(row);
    }
    return in;
  }

  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  std::mt19937_64& Rng() { return rng_; }

 private:
  template <typename T>
  T Pick(std::initializer_list<T> options) {
    return *(options.begin() + Int(0, static_cast<int>(options.size()) - 1));
  }

  std::string Limit(int steps, int h) {
    if (Chance(0.04)) return std::to_string(steps * h + Int(1, std::max(1, h - 1)));
    if (Chance(0.04)) return std::to_string(steps * h) + Pick<std::string>({",5", ",25", ",3"});
    if (Chance(0.01)) return "-" + std::to_string(steps * h);
    if (Chance(0.005)) return "1E9";  // more levels than a pass may have
    if (Chance(0.01)) return Pick<std::string>({"abc", "-0", "1E-5"});
    return std::to_string(steps * h);
  }

  std::string Head() {
    if (Chance(0.02)) return "0";
    if (Chance(0.02)) return "-40";
    if (Chance(0.01)) return "H";
    if (Chance(0.01)) return "1E-300";
    return std::to_string(Int(20, 120));
  }

  std::string Flow(int style, bool dear, std::size_t point, double curve) {
    if (Chance(0.01)) return "";
    if (Chance(0.0005)) return "  ";
    if (dear) return NumberText(1e14 * (1 + Int(0, 100)));
    if (Chance(0.0015))
      return Pick<std::string>(
          {"1E400", "1E-300", "1,79769313486232E308", "1E308", "-1E-300", "0",
           "1,7976931348623157E308"});  // the largest double: its 15-digit text reads beyond
    if (Chance(0.0015)) return "-" + std::to_string(Int(1, 50));
    switch (style) {
      case 0:  // small whole numbers: many equal totals
        return std::to_string(Int(1, 6));
      case 1:  // hundredths, as measured
        return NumberText(Int(100, 90000) / 100.0L);
      case 2: {  // 15 significant digits over a wide range of magnitudes
        const long double mantissa = 1 + Int(0, 899999999) / 1e9L + Int(0, 999999) / 1e15L;
        return NumberText(mantissa * std::pow(10.0L, Int(-4, 6)));
      }
      case 3:
        return std::to_string(Int(1, 9)) + "," + std::to_string(Int(0, 99));
      default: {  // smooth and convex, measured to hundredths: equal and nearly equal steps
        const double p = static_cast<double>(point);
        return NumberText(std::round((5 + p * 0.9 + p * p * curve) * 100) / 100);
      }
    }
  }

  std::mt19937_64 rng_;
};

std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  return text ? std::strtoull(text, nullptr, 10) : fallback;
}

std::string Describe(const StationInput& in) {
  std::ostringstream out;
  out << "h=" << in.h << " mode=" << in.mode << " points:";
  for (const auto& p : in.points) out << " [" << p << "]";
  out << "\npmin:";
  for (const auto& p : in.pmin) out << " [" << p << "]";
  out << "\npmax:";
  for (const auto& p : in.pmax) out << " [" << p << "]";
  out << " heads:";
  for (const auto& p : in.heads) out << " [" << p << "]";
  for (const auto& r : in.restrictions) {
    out << "\nrestriction:" << (r.inRepair ? " в ремонте" : "") << (r.mustRun ? " работает" : "");
    for (const auto& z : r.zones) out << " (" << z.from << ", " << z.to << ")";
  }
  for (const auto& row : in.flows) {
    out << "\nflows:";
    for (const auto& q : row) out << " [" << q << "]";
  }
  return out.str();
}

TEST(ForwardEngines, AgreeOnRandomStations) {
  const std::uint64_t count = EnvNumber("HYDRO_DIFF_STATIONS", 1000);
  const std::uint64_t firstSeed = EnvNumber("HYDRO_DIFF_SEED", 1);
  std::map<std::string, int> endings;
  long long unreachable = 0;  // levels of completed passes' last stages
  long long levels = 0;
  for (std::uint64_t k = 0; k < count; ++k) {
    const std::uint64_t seed = firstSeed + k;
    RandomStations random(seed);
    Twin twin;
    // The fast pass on one to three threads, its work in small pieces or as usual.
    twin.sharing = {static_cast<int>(seed % 3) + 1, seed % 2 == 0};
    if (random.Chance(0.3)) twin.Litter(random.Rng());
    // Some passes are told to stop part way, as the progress window's "Отмена" does.
    if (random.Chance(0.1)) twin.stopAtQuestion = random.Int(1, 30);
    // Later passes on the same tables meet the texts and arrays of earlier ones.
    const int passes = random.Chance(0.4) ? random.Int(2, 3) : 1;
    for (int pass = 1; pass <= passes; ++pass) {
      const StationInput in = random.Next();
      Outcome seen;
      const auto same = twin.Pass(in, &seen);
      ++endings[seen.kind.empty() ? "completed" : seen.kind];
      ASSERT_TRUE(same) << "seed " << seed << ", pass " << pass << "\n" << Describe(in);
      if (seen.kind.empty()) {
        const ForwardPassResult counted = CountUnreachable(in.flows.size(), twin.fast.arrays);
        unreachable += counted.unreachableLevels;
        levels += counted.levels;
      }
    }
  }
  // The stations must reach every way a pass can end, or the comparison
  // proves little.
  for (const char* kind :
       {"completed", "EConvertError", "EZeroDivide", "EInvalidOp", "EOverflow", "EInvalidInput",
        "EInvalidGridOperation", "ETooManyLevels", "ECancelled"}) {
    if (count >= 1000) {
      EXPECT_GT(endings[kind], 0) << kind;
    }
  }
  if (count >= 1000) {
    EXPECT_GT(unreachable, 100);
    EXPECT_GT(levels - unreachable, unreachable);
  }
  std::ostringstream summary;
  summary << unreachable << " of " << levels << " levels unreachable; ";
  for (const auto& [kind, n] : endings) summary << kind << " " << n << "  ";
  std::cout << "[ stations ] " << count << " stations; passes ending: " << summary.str() << "\n";
}

// Stations with smooth curves and many splits per level (the last one passes
// over most of them), the fast pass on
// one thread, on all cores and in small pieces: the same state every time.
TEST(ForwardEngines, AgreeOnSmoothStations) {
  const struct {
    int units, pmax, step, h;
  } stations[] = {{3, 40, 1, 1}, {4, 40, 2, 2}, {5, 60, 5, 5}, {2, 90, 1, 1}};
  for (const auto& st : stations) {
    const StationInput in = testing::SmoothStation(st.units, st.pmax, st.step, st.h);
    StationTables literal;
    literal.Fill(in);
    const Outcome expected =
        RunPass([](const ForwardPassSettings& settings, ForwardPassTables& tables,
                   ForwardArrays& arrays) { ForwardPassLiteral(settings, tables, arrays); },
                literal);
    ASSERT_EQ(expected.kind, "") << expected.message;
    for (const WorkSharing& sharing :
         {WorkSharing{1, false}, WorkSharing{}, WorkSharing{2, true}}) {
      StationTables fast;
      fast.Fill(in);
      auto tables = fast.Tables();
      ForwardPass(fast.Settings(), tables, fast.arrays, sharing);
      EXPECT_TRUE(SameState(literal, fast))
          << st.units << " units, " << sharing.threads << " threads";
    }
  }
}

// Sums whose extended value rounds to a double other than the double sum:
// the split totals must be rounded once from the extended sum.
TEST(ForwardEngines, SplitTotalsAreRoundedFromTheExtendedSum) {
  const char* a = "7247,7019459706";
  const char* b = "0,0583103903495614";
  const double x = StoreDouble(ParseNumber(a));
  const double y = StoreDouble(ParseNumber(b));
  ASSERT_NE(static_cast<double>(static_cast<long double>(x) + y), x + y);

  StationInput in;
  in.h = 10;
  in.points = {"0", "10", "20"};
  in.flows = {{a, a, a}, {b, b, b}};
  in.pmin = {"0", "0"};
  in.pmax = {"20", "20"};
  in.heads = {"50", "50"};
  Twin twin;
  ASSERT_TRUE(twin.Pass(in));
  // The level 40 has the one split C = 20, D = 20.
  EXPECT_EQ(twin.fast.arrays.StageFlow[0], static_cast<double>(static_cast<long double>(x) + y));
}

// Hand-made stations for the ways the fast engine leaves its shortcut.
TEST(ForwardEngines, AgreeWhereTheShortcutsEnd) {
  // A text an earlier run left in the hidden tables: column, row, flow, power.
  struct Stale {
    int col;
    int row;
    const char* flow;
    const char* power;
  };
  struct Case {
    const char* name;
    StationInput in;
    std::vector<Stale> stale;
    int lookupRows = 2;  // rows of STG_P and STG_Q: a stage clears the rows below 1 too
  };
  auto station = [](std::vector<std::string> points, std::vector<std::vector<std::string>> flows,
                    std::vector<std::string> pmax, std::vector<std::string> heads, int h) {
    StationInput in;
    in.h = h;
    in.points = std::move(points);
    in.flows = std::move(flows);
    in.pmin.assign(pmax.size(), "0");
    in.pmax = std::move(pmax);
    in.heads = std::move(heads);
    return in;
  };
  // Two units, r = 2 levels but six points: stage 2 scans columns 2..5,
  // which the fill does not write. C = 5 is no point.
  const StationInput beyond =
      station({"0", "10", "20", "30", "40", "50"},
              {{"1", "2", "3", "4", "5", "6"}, {"1", "2", "3", "4", "5", "6"}}, {"10", "5"},
              {"50", "50"}, 10);
  const Case cases[] = {
      // A tiny best overflows the efficiency before a negative one replaces it
      // (level 20: the total 1E-310 of C = 20, D = 0 comes before -9,5).
      {"intermediate best fails",
       station({"0", "10", "20"}, {{"1E-310", "-0,5", "1"}, {"3", "-9", "0"}}, {"20", "20"},
               {"50", "50"}, 10),
       {}},
      // Power points that are no multiples of the step: no lookup of C finds them.
      {"off-grid points",
       station({"0", "7", "10", "13", "20"}, {{"1", "2", "3", "4", "5"}, {"2", "3", "4", "5", "6"}},
               {"20", "20"}, {"50", "50"}, 10),
       {}},
      {"points beyond the levels, empty there", beyond, {}},
      {"points beyond the levels, a stale flow matches",
       beyond,
       {{2, 0, "1", "7"}, {2, 1, "2", "5"}}},
      {"points beyond the levels, a stale flow is no number",
       beyond,
       {{2, 0, "1", "7"}, {2, 1, "abc", "5"}}},
      {"points beyond the levels, a stale flow beyond the double range",
       beyond,
       {{2, 0, "1", "7"}, {2, 1, "1E400", "5"}}},
      // Fractional limits: the splits are found step by step.
      {"fractional limits",
       station({"0", "2,5", "5", "7,5", "10", "12,5"},
               {{"1", "2", "3", "4", "5", "6"},
                {"2", "2", "3", "3", "4", "4"},
                {"1", "3", "3", "3", "4", "5"}},
               {"12,5", "7,5", "2,5"}, {"50", "60", "70"}, 1),
       {}},
      // One unit far larger than the other, limits fractional: at most
      // levels the search passes over many loads before the first valid one.
      {"a large unit beside a small one",
       station({"0", "5", "10", "10,5", "150", "300"},
               {{"1", "2", "3", "4", "5", "6"}, {"2", "3", "4", "5", "6", "7"}}, {"10,5", "300"},
               {"50", "50"}, 1),
       {}},
      // Every total ties: the load is that of the last-but-one split.
      {"ties everywhere",
       station({"0", "10", "20", "30"},
               {{"3", "3", "3", "3"}, {"3", "3", "3", "3"}, {"3", "3", "3", "3"}},
               {"30", "30", "30"}, {"50", "50", "50"}, 10),
       {}},
      // Equal totals with fractional limits, the last one with unit n at no load.
      {"ties down to no load",
       station({"0", "2,5", "10", "12,5", "20"},
               {{"3", "3", "3", "3", "3"}, {"3", "3", "3", "3", "3"}}, {"32,5", "20"}, {"50", "50"},
               10),
       {}},
      // The same with limits in tenths, which no double holds: found step by step.
      {"ties down to no load, limits in tenths",
       station({"0", "2,3", "10", "12,3", "20"},
               {{"3", "3", "3", "3", "3"}, {"3", "3", "3", "3", "3"}}, {"32,3", "20"}, {"50", "50"},
               10),
       {}},
      // The largest double as a flow: it reads, but the lookup table's text of
      // it, 15 digits rounded up, reads beyond the double range, so the scan
      // through the texts stops the pass where it stores that flow.
      {"a flow whose text reads beyond the double range",
       station({"0", "10", "20"}, {{"1", "2", "3"}, {"1", "1,7976931348623157E308", "3"}},
               {"20", "20"}, {"50", "50"}, 10),
       {}},
      // Lookup tables of three rows with texts in rows 2 and 3: each stage
      // clears row 2 of its columns, row 3 (beyond the count) stays.
      {"lookup tables of three rows",
       station({"0", "10", "20"}, {{"1", "2", "4"}, {"2", "3", "5"}, {"1", "3", "6"}},
               {"20", "20", "20"}, {"50", "50", "50"}, 10),
       {{1, 2, "8", "9"}, {5, 2, "8", "9"}, {70, 2, "8", "9"}, {1, 3, "8", "9"}},
       3},
  };
  for (const Case& c : cases) {
    Twin twin;
    for (StationTables* s : {&twin.literal, &twin.fast}) {
      s->STG_P.SetRowCount(c.lookupRows);
      s->STG_Q.SetRowCount(c.lookupRows);
    }
    for (const Stale& cell : c.stale) {
      for (StationTables* s : {&twin.literal, &twin.fast}) {
        s->STG_P.SetCell(cell.col, cell.row, cell.flow);
        s->STG_Q.SetCell(cell.col, cell.row, cell.power);
      }
    }
    EXPECT_TRUE(twin.Pass(c.in)) << c.name;
    // The same station again, on the tables and arrays the first pass left.
    EXPECT_TRUE(twin.Pass(c.in)) << c.name << " (second pass)";
  }
}

}  // namespace
}  // namespace hydro
