#include "compute/deferred_rows.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "compute/stage_tables.h"

namespace hydro {

static_assert(kStageColumns == 4);

namespace {

// A stage table of many levels is hundreds of megabytes of fresh memory; in
// pages of 2 MiB it costs one fault per 2 MiB rather than one per 4 KiB.
void AdviseHugePages(const void* begin, std::size_t bytes) {
  constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
  const auto first = (reinterpret_cast<std::uintptr_t>(begin) + kHuge - 1) & ~(kHuge - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(begin) + bytes) & ~(kHuge - 1);
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace

void DeferredRows::BeginPass() {
  std::fill(stage_.begin(), stage_.end(), 0);
  tables_.clear();
  n_ = 0;
}

void DeferredRows::BeginStage(int n, int levels) {
  n_ = n;
  cells_.clear();
  const std::size_t cells = static_cast<std::size_t>(levels + kStageHeadingRows) * kColumns;
  cells_.reserve(cells);
  AdviseHugePages(cells_.data(), cells * sizeof(CellText));
  cells_.resize(cells);
  if (static_cast<int>(stage_.size()) < levels) stage_.resize(static_cast<std::size_t>(levels), 0);
  if (static_cast<int>(tables_.size()) <= n) tables_.resize(static_cast<std::size_t>(n) + 1);
}

void DeferredRows::HandOver(TextTable& table) {
  table.AdoptCells(std::move(cells_));
  cells_.clear();
  tables_[n_] = &table;
}

void DeferredRows::WriteRow(int i, TextTable& SG_2) {
  const int stage = stage_[i - 1];
  stage_[i - 1] = 0;
  if (const TextTable* table = tables_[stage]) {
    for (int col = 0; col < kColumns; ++col)
      SG_2.SetCell(col, i + 1, table->StoredText(col, i + 1));
    return;
  }
  // Only the running stage has no table yet.
  const CellText* row = RowCells(i);
  for (int col = 0; col < kColumns; ++col) SG_2.SetCell(col, i + 1, row[col]);
}

void DeferredRows::WriteAll(TextTable& SG_2) {
  int last = static_cast<int>(stage_.size());
  while (last > 0 && stage_[last - 1] == 0) --last;
  SG_2.ReserveRows(last + 2);
  for (int i = 1; i <= last; ++i) Write(i, SG_2);
}

}  // namespace hydro
