#include <benchmark/benchmark.h>

#include <string>

#include "charts/characteristic_drawing.h"
#include "tables/number_text.h"
#include "tables/owner.h"

namespace hydro {
namespace {

// 32 units whose stage tables hold 22,000 levels each, listed from the
// highest power down as the forward pass leaves them.
struct LargeStation {
  static constexpr int kUnits = 32;
  static constexpr int kLevels = 22000;
  Owner owner;
  TextTable& SG_1 = owner.CreateTable();

  LargeStation() {
    SG_1.SetColCount(1001);
    SG_1.SetRowCount(kUnits + 2);
    for (int c = 1; c <= 1000; ++c) {
      SG_1.SetCell(c, 0, NumberText(c));
      SG_1.SetCell(c, 1, NumberText(c * 1.25L + 3));
      SG_1.SetCell(c, kUnits + 1, FixedText(80 + c % 10));
    }
    for (int k = 1; k < kUnits; ++k) {
      TextTable& t = owner.CreateTable();
      owner.SetName(t, "STG" + std::to_string(k));
      t.SetColCount(4);
      t.SetRowCount(kLevels + 2);
      for (int i = 1; i <= kLevels; ++i) {
        t.SetCell(0, i + 1, NumberText(kLevels + 1 - i));
        t.SetCell(1, i + 1, NumberText((kLevels + 1 - i) * 1.2L + k / 3.0L));
        t.SetCell(3, i + 1, FixedText(85 + (i % 97) / 10.0L));
      }
    }
  }
};

// The main window's drawing of both charts from the text tables.
void BM_DrawMainCharts(benchmark::State& state) {
  static LargeStation station;
  Chart flow, working;
  SeriesColorDraw colors;
  for (auto _ : state) {
    DrawMainCharts(flow, working, colors, LargeStation::kUnits, station.SG_1, station.owner);
    benchmark::DoNotOptimize(flow.BottomAxis().Maximum());
  }
}
BENCHMARK(BM_DrawMainCharts)->Unit(benchmark::kMillisecond);

// Points added from the highest x down, then read in order.
void BM_SeriesDescendingInsert(benchmark::State& state) {
  for (auto _ : state) {
    Series s;
    for (int i = 22000; i > 0; --i) s.AddXY(i, i * 0.5);
    benchmark::DoNotOptimize(s.Points().front().x);
  }
}
BENCHMARK(BM_SeriesDescendingInsert)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hydro
