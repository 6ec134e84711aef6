// The forward pass on generated stations with smooth flow curves: the large
// stations with the fast engine, and a small one with both engines. Each
// benchmark reports the splits it evaluates per second and the peak memory of
// the process so far (run one benchmark per process for its own peak).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_station.h"
#include "compute/pass/forward_pass.h"
#include "tables/number_text.h"
#include "tables/owner.h"

namespace hydro {
namespace {

using bench::Flows;
using bench::Station;

// Splits one pass evaluates: at each level of each stage, the loads of the
// last unit from Pmax down that leave the others a power they can take.
double SplitsPerPass(int units, int pmax) {
  double splits = 0;
  for (int n = 2; n <= units; ++n) {
    const long r = static_cast<long>(n) * pmax;
    for (long T = r; T >= 1; --T) {
      const long lo = std::max(0L, T - static_cast<long>(n - 1) * pmax);
      const long hi = std::min(static_cast<long>(pmax), T);
      splits += static_cast<double>(hi - lo + 1);
    }
  }
  return splits;
}

double PeakMemoryMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

template <typename Pass>
void RunStation(benchmark::State& state, Pass pass, Flows flows = Flows::Smooth,
                bool zones = false) {
  const int units = static_cast<int>(state.range(0));
  const int pmax = static_cast<int>(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    auto station = std::make_unique<Station>(units, pmax, flows, zones);
    ForwardPassTables tables = station->Tables();
    state.ResumeTiming();
    pass(station->settings, tables, station->arrays);
    state.PauseTiming();
    station.reset();
    state.ResumeTiming();
  }
  const double splits = SplitsPerPass(units, pmax);
  state.counters["splits"] = splits;
  state.counters["splits_per_s"] = benchmark::Counter(
      splits * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["peak_MiB"] = PeakMemoryMiB();
}

double Seconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The literal pass against the fast one on the same station: the time of each
// (the fast one averaged over many passes) and their ratio, in elapsed and in
// processor time.
void BM_LiteralOverFast(benchmark::State& state) {
  const int units = static_cast<int>(state.range(0));
  const int pmax = static_cast<int>(state.range(1));
  constexpr int kFastPasses = 50;
  double literal[2] = {0, 0};  // elapsed, processor
  double fast[2] = {0, 0};
  auto timed = [&](auto pass, double(&sum)[2]) {
    auto station = std::make_unique<Station>(units, pmax);
    ForwardPassTables tables = station->Tables();
    const double wall = Seconds(CLOCK_MONOTONIC);
    const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    pass(station->settings, tables, station->arrays);
    sum[0] += Seconds(CLOCK_MONOTONIC) - wall;
    sum[1] += Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu;
  };
  for (auto _ : state) {
    timed([](const ForwardPassSettings& settings, ForwardPassTables& tables,
             ForwardArrays& arrays) { ForwardPassLiteral(settings, tables, arrays); },
          literal);
    for (int k = 0; k < kFastPasses; ++k) {
      timed([](const ForwardPassSettings& settings, ForwardPassTables& tables,
               ForwardArrays& arrays) { ForwardPass(settings, tables, arrays); },
            fast);
    }
    state.SetIterationTime(literal[0]);
  }
  const double passes = static_cast<double>(state.iterations());
  state.counters["literal_ms"] = literal[0] / passes * 1e3;
  state.counters["fast_ms"] = fast[0] / (passes * kFastPasses) * 1e3;
  state.counters["ratio"] = literal[0] / (fast[0] / kFastPasses);
  state.counters["ratio_cpu"] = literal[1] / (fast[1] / kFastPasses);
}
BENCHMARK(BM_LiteralOverFast)
    ->Args({4, 100})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ForwardPass(benchmark::State& state) {
  RunStation(state, [](const ForwardPassSettings& settings, ForwardPassTables& tables,
                       ForwardArrays& arrays) { ForwardPass(settings, tables, arrays); });
}
BENCHMARK(BM_ForwardPass)
    ->Args({4, 100})
    ->Args({10, 640})
    ->Args({32, 700})
    ->Args({100, 1000})
    ->Args({2, 1000000})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// A station whose flows have no order, so that few splits can be passed over.
void BM_ForwardPassRandomFlows(benchmark::State& state) {
  RunStation(
      state,
      [](const ForwardPassSettings& settings, ForwardPassTables& tables, ForwardArrays& arrays) {
        ForwardPass(settings, tables, arrays);
      },
      Flows::Random);
}
BENCHMARK(BM_ForwardPassRandomFlows)
    ->Args({32, 700})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The same smooth stations with three forbidden zones on every unit.
void BM_ForwardPassZones(benchmark::State& state) {
  RunStation(
      state,
      [](const ForwardPassSettings& settings, ForwardPassTables& tables, ForwardArrays& arrays) {
        ForwardPass(settings, tables, arrays);
      },
      Flows::Smooth, true);
}
BENCHMARK(BM_ForwardPassZones)
    ->Args({32, 700})
    ->Args({100, 1000})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
}  // namespace hydro
