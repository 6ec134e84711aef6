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
class DeferredRows {
 public:
  // A pass begins: no row waits.
  void BeginPass();
  // The memory held for the next pass.
  std::size_t Bytes() const {
    return stage_.capacity() * sizeof(int) + tables_.capacity() * sizeof(void*);
  }

  // Stage n runs; `cells` is the cell store its table will have (four cells
  // per row, data row of level i at row i + 1), until the table has it.
  void BeginStage(int n, int levels, const std::vector<CellText>& cells);
  void SetStageTable(int n, const TextTable& table);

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
  const std::vector<CellText>* cells_ = nullptr;
  std::vector<int> stage_;                // by level: the stage whose row waits, or 0
  std::vector<const TextTable*> tables_;  // by stage
};

}  // namespace hydro
