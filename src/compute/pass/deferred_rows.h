#pragma once

#include <memory>
#include <vector>

#include "tables/number_rows.h"
#include "tables/text_table.h"

namespace hydro {

// The data rows of SG_2 as the fast pass keeps them. Every stage rewrites the
// rows of the levels it settles, so a row shows what the last stage to settle
// its level wrote: the texts of that level's row in the stage's table. A row
// is written only when it can be seen: before the step-by-step search or the
// stage table reads it, and at the end of the pass or where it stops.
//
// The running stage's rows live in a block of number rows kept here until the
// stage table takes it (HandOver); from then on they are read from the table,
// so no row is ever read from a block that has moved.
class DeferredRows {
 public:
  // A pass begins: no row waits, and no stage table of an earlier pass is known.
  void BeginPass();
  // The memory held for the next pass.
  std::size_t Bytes() const {
    return stage_.capacity() * sizeof(int) + tables_.capacity() * sizeof(void*);
  }

  // Stage n runs: a fresh block for its table's data rows (level i at row
  // i - 1 of the block, row i + 1 of the table).
  void BeginStage(int n, std::unique_ptr<NumberRows> rows);
  // The running stage's data rows.
  NumberRows& StageRows() { return *rows_; }
  // The running stage's rows go to its table, below its two heading rows.
  void HandOver(TextTable& table);

  // Level i of the running stage was settled with the texts of its row.
  void Settle(int i) { stage_[i - 1] = n_; }
  // Writes the row of level i into SG_2 if it waits.
  void Write(int i, TextTable& SG_2) {
    if (i <= static_cast<int>(stage_.size()) && stage_[i - 1] != 0) WriteRow(i, SG_2);
  }
  void WriteAll(TextTable& SG_2);

 private:
  void WriteRow(int i, TextTable& SG_2);

  int n_ = 0;
  std::unique_ptr<NumberRows> rows_;      // the running stage's, until its table has them
  std::vector<int> stage_;                // by level: the stage whose row waits, or 0
  std::vector<const TextTable*> tables_;  // by stage: its table, once it has its rows
};

}  // namespace hydro
