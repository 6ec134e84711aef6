#include <benchmark/benchmark.h>

#include <string>

#include "tables/number_text.h"
#include "tables/text_table.h"

namespace hydro {
namespace {

// A stage table of 100,000 levels: fill it with number texts and read it back.
void BM_StageTableFillAndRead(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TextTable t;
    t.SetColCount(4);
    t.SetRowCount(rows + 2);
    for (int r = 2; r < rows + 2; ++r) {
      t.SetCell(0, r, NumberText(rows - r));
      t.SetCell(1, r, NumberText(1234.56789012345L + r));
      t.SetCell(2, r, NumberText(r % 700));
      t.SetCell(3, r, FixedText(87.25L));
    }
    long double sum = 0;
    for (int r = 2; r < rows + 2; ++r) sum += ParseNumber(t.Cell(1, r));
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * rows * 4);
}
BENCHMARK(BM_StageTableFillAndRead)->Arg(100000)->Unit(benchmark::kMillisecond);

// The characteristics table at its largest: 10,001 columns by 101 rows.
void BM_WideTableFill(benchmark::State& state) {
  for (auto _ : state) {
    TextTable t;
    t.SetColCount(10001);
    t.SetRowCount(101);
    for (int r = 0; r < 101; ++r)
      for (int c = 0; c < 10001; ++c) t.SetCell(c, r, "123,456");
    benchmark::DoNotOptimize(t.Cell(10000, 100));
  }
  state.SetItemsProcessed(state.iterations() * 10001 * 101);
}
BENCHMARK(BM_WideTableFill)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hydro
