// A year of 5-minute records (105 120) of a 32-unit station against the least
// flow: AnalyseActual whole (the checks, the flows of the logged loads, one
// pass for each set of units in repair, the levels walked once). The units
// differ in size (Pmax 60 ... 120 MW, a third of them half-way between the
// 1 MW points, on the 500 kW step; some Pmin anywhere) and characteristic (smooth convex, flat in
// stretches, random); two units spend weeks in repair, so three sets of units in repair are passed.
// The operator's practice: the fewest units equally loaded, at loads between
// the power points. Reports the saving found and the records a second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "compute/actual/actual_analysis.h"

namespace hydro {
namespace {

constexpr int kUnits = 32;
constexpr int kRecords = 365 * 24 * 12;

Station YearStation() {
  std::mt19937_64 rng(32);
  auto Int = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  Station station;
  station.step = 500;
  station.limitsMode = 1;
  for (int k = 0; k <= 120; ++k) station.powerPoints.push_back(k * 1000.0);
  for (int u = 0; u < kUnits; ++u) {
    StationUnit unit;
    unit.pmax = Int(60, 120) * 1000.0 - (u % 3 == 0 ? 500 : 0);
    unit.pmin = u % 4 == 0 ? Int(5000, 20000) : 0;
    unit.head = 80;
    const int kind = u % 3;
    double flat = 10;
    for (double p : station.powerPoints) {
      const double mw = p / 1000;
      double q = 0;
      if (kind == 0) q = 8 + mw * (1.05 + 0.002 * u) + mw * mw * 0.004;
      if (kind == 1) q = flat += (Int(0, 2) == 0 ? Int(1, 30) / 10.0 : 0) + 0.9;
      if (kind == 2) q = 8 + mw * 1.1 + Int(0, 300) / 10.0;
      unit.flow.emplace_back(std::round(q * 100) / 100);
    }
    station.units.push_back(unit);
  }
  return station;
}

ActualLog YearLog(const Station& station) {
  std::mt19937_64 rng(365);
  std::uniform_real_distribution<double> noise(-0.03, 0.03);
  ActualLog log;
  log.source = "Журнал «год»";
  log.timeColumn = "A («Время»)";
  for (int u = 1; u <= kUnits; ++u) {
    log.loadColumns.push_back("P" + std::to_string(u));
    log.flowColumns.emplace_back();
  }
  double least = 1e300;  // the smallest Pmax: equal shares up to it
  for (const StationUnit& unit : station.units) least = std::min(least, unit.pmax);
  for (int r = 0; r < kRecords; ++r) {
    const double hour = (r % 288) / 12.0;
    const double day = r / 288;
    const double share = 0.55 + 0.25 * std::sin((hour - 8) / 24 * 2 * M_PI) +
                         0.1 * std::sin(day / 365 * 2 * M_PI) + noise(rng);
    const double power = std::round(share * least * kUnits * 0.8);
    log.rows.push_back(r + 2);
    log.seconds.push_back(static_cast<std::int64_t>(r) * 300);
    log.times.push_back(std::to_string(r));
    std::vector<bool> repair(kUnits, false);
    if (day >= 40 && day < 61) repair[4] = true;
    if (day >= 200 && day < 230) repair[17] = true;
    int running = 0;
    const int free = kUnits - static_cast<int>(std::count(repair.begin(), repair.end(), true));
    int k = 1;
    while (k < free && power / k > least) ++k;
    for (int u = 0; u < kUnits; ++u) {
      const bool runs = !repair[u] && running < k;
      if (runs) ++running;
      log.load.push_back(runs ? std::round(power / k) : 0.0);
      log.repair.push_back(repair[u]);
    }
  }
  return log;
}

void BM_ActualYear(benchmark::State& state) {
  const Station station = YearStation();
  const ActualLog log = YearLog(station);
  ActualAnalysis analysis;
  for (auto _ : state) analysis = AnalyseActual(station, log);
  state.counters["records"] = static_cast<double>(analysis.records.size());
  state.counters["without_least"] = analysis.withoutLeast;
  state.counters["saved_pct"] = analysis.savedPercent.value_or(0);
  state.counters["records_per_s"] = benchmark::Counter(
      static_cast<double>(kRecords), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ActualYear)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace hydro
