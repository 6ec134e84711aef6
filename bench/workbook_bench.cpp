/*
 * Times writing and reading workbooks at the sizes the program meets: rows of four number texts
 * stored as .xlsx or .xls, and the widest characteristics table read back from each format. Each
 * run gets its own temporary folder from ScratchFile and builds its input before the timed loop.
 * StoreRows serves both store benchmarks; ReadCharacteristics stores its file once, then times
 * only ReadFirstSheet. Both remove the folder after the loop.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tables/number_text.h"
#include "workbook/read/workbook_reader.h"
#include "workbook/write/workbook_writer.h"

namespace hydro {
namespace {

std::string ScratchFile(const char* name) {
  std::string dir = (std::filesystem::temp_directory_path() / "workbook-bench-XXXXXX").string();
  // If no folder can be made, the bare name is returned, which is a path relative to the working
  // directory.
  if (!mkdtemp(dir.data())) return name;
  return dir + "/" + name;
}

// Stage-table-like rows: four number texts each.
std::vector<std::string> NumberTexts(int rows) {
  std::vector<std::string> texts;
  // Four texts a row, in column order, so StoreRows finds row r, column c at index r*4+c.
  texts.reserve(static_cast<std::size_t>(rows) * 4);
  for (int r = 0; r < rows; ++r) {
    texts.push_back(NumberText(r * 5));
    texts.push_back(NumberText(1234.56789012345L + r / 7.0L));
    texts.push_back(NumberText(r % 700));
    texts.push_back(FixedText(87.25L + r / 1000.0L));
  }
  return texts;
}

void StoreRows(benchmark::State& state, const char* name) {
  const int rows = static_cast<int>(state.range(0));
  const std::vector<std::string> texts = NumberTexts(rows);
  const std::string path = ScratchFile(name);
  for (auto _ : state) {
    WorkbookWriter w;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < 4; ++c) w.Put(r, c, texts[static_cast<std::size_t>(r) * 4 + c]);
    const StoreResult result = w.Store(path);
    // A failed store marks the run skipped, but the loop still runs to its end.
    if (!result.ok) state.SkipWithError(result.reason.c_str());
  }
  // Items are cells: 370,000 rows give 1,480,000 an iteration.
  state.SetItemsProcessed(state.iterations() * rows * 4);
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

// Forward-pass results of a large station: about 370,000 rows of four numbers.
void BM_StoreXlsx(benchmark::State& state) {
  StoreRows(state, "results.xlsx");
}
BENCHMARK(BM_StoreXlsx)->Arg(370000)->Unit(benchmark::kMillisecond)->Iterations(2);

// The most an .xls sheet holds.
void BM_StoreXls(benchmark::State& state) {
  StoreRows(state, "results.xls");
}
BENCHMARK(BM_StoreXls)->Arg(65536)->Unit(benchmark::kMillisecond)->Iterations(3);

// The characteristics table at its largest: 101 rows of 10,000 numbers
// (.xlsx) or 256 columns (.xls).
void ReadCharacteristics(benchmark::State& state, const char* name, int cols) {
  const std::string path = ScratchFile(name);
  {
    WorkbookWriter w;
    for (int r = 0; r < 101; ++r)
      for (int c = 0; c < cols; ++c) w.Put(r, c, NumberText((r + 1) * 0.5L + (c + 1) / 3.0L));
    // The file is written once, outside the timed loop.
    if (!w.Store(path).ok) state.SkipWithError("store failed");
  }
  for (auto _ : state) {
    const SheetValues values = ReadFirstSheet(path);
    // The last cell written: row 100, column cols-1.
    benchmark::DoNotOptimize(values.At(100, cols - 1));
  }
  state.SetItemsProcessed(state.iterations() * 101 * cols);
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

void BM_ReadXlsx(benchmark::State& state) {
  ReadCharacteristics(state, "points.xlsx", 10000);
}
BENCHMARK(BM_ReadXlsx)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadXls(benchmark::State& state) {
  ReadCharacteristics(state, "points.xls", 256);
}
BENCHMARK(BM_ReadXls)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace hydro
