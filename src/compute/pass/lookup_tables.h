#pragma once

#include <vector>

#include "compute/common/parallel_for.h"
#include "compute/pass/forward_arrays.h"
#include "compute/pass/forward_steps.h"
#include "compute/pass/stage_lookup.h"
#include "compute/pass/stage_search.h"
#include "tables/cell_text.h"
#include "tables/text_table.h"

namespace hydro {

// The lookup tables STG_P and STG_Q as the fast pass keeps them. Each stage
// rewrites all its columns, so a stage's texts are seen only by a scan
// through them during the stage, or at the end of the pass (or where it
// stops), or in columns a later stage with fewer columns leaves in place.
// They are written only then; the lookups read the values the texts parse
// to, made from the numbers without the texts.
class LookupTables {
 public:
  // A pass begins: nothing waits to be written.
  void BeginPass(const ForwardArrays& arrays, const ForwardPassSettings& settings,
                 const UnitLimits& limits, TextTable& STG_P, TextTable& STG_Q,
                 const WorkSharing& sharing);

  // Stage n begins, its arrays resized and not yet changed: sets the column
  // counts and fills `lookup` with the stage's values. `previous` holds the
  // outcomes of stage n - 1, whose stage table is `previousTable` (n >= 3).
  void BeginStage(const StagePlan& plan, const std::vector<LevelOutcome>& previous,
                  const TextTable* previousTable, StageLookup& lookup);

  // Writes the texts of the last stage begun, unless written already.
  void Write();

  // The memory held for the next pass.
  std::size_t Bytes() const;

 private:
  // Column c of both rows of `lookup`, as the stage's texts read.
  void FillColumn(int c, StageLookup& lookup, const std::vector<LevelOutcome>& previous);

  // Whether column c of unit u (from 1) shows an allowed load.
  bool Allowed(int u, int c) const { return AllowedColumn(*settings_, *arrays_, *limits_, u, c); }

  const ForwardArrays* arrays_ = nullptr;
  const ForwardPassSettings* settings_ = nullptr;
  const UnitLimits* limits_ = nullptr;
  int M_ = 0;
  TextTable* STG_P_ = nullptr;
  TextTable* STG_Q_ = nullptr;
  const WorkSharing* sharing_ = nullptr;
  PowerCell fillerPower_;  // what the texts of a column without a source read as
  FlowCell fillerFlow_;
  std::vector<PowerCell> pointPowers_;  // what the power points' texts read as
  std::vector<CellText> pointTexts_;    // made at the first write

  // The stage waiting to be written (n_ = 0: none) and what its texts are
  // made of: the level powers and flows of the stage before, as the stage
  // found them, and whether the stage table of that stage shows the flow.
  int n_ = 0;
  int levels_ = 0;
  int columns_ = 0;
  int previousLevels_ = 0;
  const TextTable* previousTable_ = nullptr;
  std::vector<double> power_;
  std::vector<double> flow_;
  std::vector<unsigned char> flowInTable_;
};

}  // namespace hydro
