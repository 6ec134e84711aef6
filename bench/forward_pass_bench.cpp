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

#include "compute/forward_pass.h"
#include "tables/number_text.h"
#include "tables/owner.h"

namespace hydro {
namespace {

// How the flows of a station's units rise with power.
enum class Flows {
  Smooth,  // convex curves rounded to 0.01
  Random,  // no order at all: every value between 5 and 1000, to 0.01
};

// The station's tables as the window has them, filled with `units` units of
// limits 0..pmax, power points 0, 1, ..., pmax and flows of the given kind,
// step 1.
struct Station {
  Owner owner;
  TextTable* SG_1 = nullptr;
  TextTable* SG_O = nullptr;
  TextTable* SG_Nap = nullptr;
  TextTable* SG_2 = nullptr;
  TextTable* STG_P = nullptr;
  TextTable* STG_Q = nullptr;
  ForwardPassSettings settings;
  ForwardArrays arrays;

  Station(int units, int pmax, Flows flows = Flows::Smooth) {
    const int M = pmax + 1;
    SG_1 = &CreateNamedTable(owner, "SG_1", M + 1, units + 1, 1, 1);
    SG_O = &CreateNamedTable(owner, "SG_O", 3, units + 1, 1, 1);
    SG_Nap = &CreateNamedTable(owner, "SG_Nap", 2, units + 1, 1, 1);
    SG_2 = &CreateNamedTable(owner, "SG_2", 4, 2, 1, 1);
    STG_P = &CreateNamedTable(owner, "STG_P", 16, 2, 0, 0);
    STG_Q = &CreateNamedTable(owner, "STG_Q", 16, 2, 0, 0);
    for (int p = 0; p <= pmax; ++p) SG_1->SetCell(p + 1, 0, std::to_string(p));
    std::mt19937_64 random(units * 7919 + pmax);
    for (int u = 1; u <= units; ++u) {
      for (int p = 0; p <= pmax; ++p) {
        const double q = flows == Flows::Smooth
                             ? 5.0 + u + p * (0.9 + 0.02 * u) +
                                   static_cast<double>(p) * p * (0.0004 + 0.0001 * (u % 3))
                             : 5.0 + static_cast<double>(random() % 99500) / 100;
        SG_1->SetCell(p + 1, u, NumberText(std::round(q * 100) / 100));
      }
      SG_O->SetCell(1, u, "0");
      SG_O->SetCell(2, u, std::to_string(pmax));
      SG_Nap->SetCell(1, u, std::to_string(60 + u));
    }
    settings = {units, M, 1, 1};
  }
  ForwardPassTables Tables() { return {owner, *SG_1, *SG_O, *SG_Nap, *SG_2, *STG_P, *STG_Q}; }
};

// Splits one pass evaluates: at each level of each stage, the loads of the
// last unit from Pmax down that leave the others a power they can take, at
// most half the levels.
double SplitsPerPass(int units, int pmax) {
  double splits = 0;
  for (int n = 2; n <= units; ++n) {
    const long r = static_cast<long>(n) * pmax;
    const long slots = (r + 1) / 2;
    for (long T = r; T >= 1; --T) {
      const long lo = std::max(0L, T - static_cast<long>(n - 1) * pmax);
      const long hi = std::min(static_cast<long>(pmax), T);
      splits += static_cast<double>(std::min(slots, hi - lo + 1));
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
void RunStation(benchmark::State& state, Pass pass, Flows flows = Flows::Smooth) {
  const int units = static_cast<int>(state.range(0));
  const int pmax = static_cast<int>(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    auto station = std::make_unique<Station>(units, pmax, flows);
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

}  // namespace
}  // namespace hydro
