#pragma once

#include <vector>

#include "tables/cell_text.h"
#include "tables/text_table.h"

namespace hydro {

// The data rows of SG_2 as the fast pass keeps them. Every stage rewrites the
// rows of the levels it settles, so a row shows what the last stage to settle
// its level wrote: the texts of that level's row in the stage's table. A row
// is written only when it can be seen: before the step-by-step search or the
// stage table reads it, and at the end of the pass or where it stops.
//
// The running stage's rows live in a cell store kept here until the stage
// table takes it (HandOver); from then on they are read from the table, so no
// row is ever read from a store that has moved.
class DeferredRows {
 public:
  // A pass begins: no row waits, and no stage table of an earlier pass is known.
  void BeginPass();
  // The memory held for the next pass.
  std::size_t Bytes() const {
    return stage_.capacity() * sizeof(int) + tables_.capacity() * sizeof(void*) +
           cells_.capacity() * sizeof(CellText);
  }

  // Stage n runs with `levels` levels: a fresh cell store for its table (the
  // stage table's layout: four cells per row, level i at row i + 1).
  void BeginStage(int n, int levels);
  // The cells of the running stage's data row of level i.
  CellText* RowCells(int i) { return &cells_[static_cast<std::size_t>(i + 1) * kColumns]; }
  // The cells of its two heading rows, row 0 then row 1.
  CellText* HeadingCells() { return cells_.data(); }
  // The running stage's store, headings and rows filled, goes to its table.
  void HandOver(TextTable& table);

  // Level i of the running stage was settled with the texts of its row.
  void Settle(int i) { stage_[i - 1] = n_; }
  // Writes the row of level i into SG_2 if it waits.
  void Write(int i, TextTable& SG_2) {
    if (i <= static_cast<int>(stage_.size()) && stage_[i - 1] != 0) WriteRow(i, SG_2);
  }
  void WriteAll(TextTable& SG_2);

 private:
  static constexpr int kColumns = 4;  // the stage table's columns
  void WriteRow(int i, TextTable& SG_2);

  int n_ = 0;
  std::vector<CellText> cells_;           // the running stage's table, until it has them
  std::vector<int> stage_;                // by level: the stage whose row waits, or 0
  std::vector<const TextTable*> tables_;  // by stage: its table, once it has its rows
};

}  // namespace hydro
