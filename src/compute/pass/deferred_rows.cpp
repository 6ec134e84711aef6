/*
 * Keeps, for each level, which stage's row still has to be copied into SG_2, and copies it only
 * when asked. Per pass the order is BeginPass, then for each stage BeginStage, Settle for its
 * levels and HandOver; Write or WriteAll may come at any point. A waiting row is read from its
 * stage's table once handed over, else from the running block.
 */
#include "compute/pass/deferred_rows.h"

#include <algorithm>
#include <utility>

#include "compute/pass/stage_tables.h"

namespace hydro {

void DeferredRows::BeginPass() {
  std::fill(stage_.begin(), stage_.end(), 0);
  tables_.clear();
  n_ = 0;
}

void DeferredRows::BeginStage(int n, std::unique_ptr<NumberRows> rows) {
  n_ = n;
  rows_ = std::move(rows);
  const int levels = rows_->Rows();
  // stage_ only grows, so levels from a larger earlier stage stay indexed.
  if (static_cast<int>(stage_.size()) < levels) stage_.resize(static_cast<std::size_t>(levels), 0);
  if (static_cast<int>(tables_.size()) <= n) tables_.resize(static_cast<std::size_t>(n) + 1);
}

void DeferredRows::HandOver(TextTable& table) {
  table.AdoptNumberRows(kStageHeadingRows, std::move(rows_));
  tables_[n_] = &table;
}

void DeferredRows::WriteRow(int i, TextTable& SG_2) {
  const int stage = stage_[i - 1];
  // Cleared first, so a second Write of the same level does nothing until it is settled again.
  stage_[i - 1] = 0;
  if (const TextTable* table = tables_[stage]) {
    CellText texts[kStageColumns];
    table->StoredTexts(i + 1, kStageColumns, texts);
    for (int col = 0; col < kStageColumns; ++col) SG_2.SetCell(col, i + 1, texts[col]);
    return;
  }
  // Only the running stage has no table yet.
  CellText texts[kStageColumns];
  rows_->Texts(i - 1, kStageColumns, texts);
  for (int col = 0; col < kStageColumns; ++col) SG_2.SetCell(col, i + 1, texts[col]);
}

void DeferredRows::WriteAll(TextTable& SG_2) {
  // Trailing levels with nothing waiting are skipped: stage_ = {3, 0, 2, 0} gives last 3,
  // reserving rows 0 ... 4 (two headings plus levels 1 ... 3).
  int last = static_cast<int>(stage_.size());
  while (last > 0 && stage_[last - 1] == 0) --last;
  SG_2.ReserveRows(last + 2);
  for (int i = 1; i <= last; ++i) Write(i, SG_2);
}

}  // namespace hydro
