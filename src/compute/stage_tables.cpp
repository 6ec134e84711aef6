/*
 * Names, finds, removes and builds the stage tables STGk that are shown side by side.
 * CreateStageTable names the table of stage n STG(n-1) and gives it two fixed heading rows above
 * one data row per level. It fills each data row from the stage arrays and SG_2's flow text,
 * unless the caller's KnownStageRow supplies the four texts.
 */
#include "compute/stage_tables.h"

#include "compute/forward_arrays.h"
#include "tables/errors.h"
#include "tables/number_text.h"

namespace hydro {

std::string StageTableName(int k) { return "STG" + std::to_string(k); }

TextTable* FindStageTable(const Owner& owner, int k) {
  return owner.FindComponent(StageTableName(k));
}

const TextTable& RequireStageTable(const Owner& owner, int k) {
  const TextTable* table = FindStageTable(owner, k);
  // The exception carries the name that was looked up.
  if (table == nullptr) throw MissingStageTable(StageTableName(k));
  return *table;
}

void RemoveStageTables(Owner& owner, int unitCount) {
  for (int k = 1; k <= unitCount - 1; ++k) owner.Free(FindStageTable(owner, k));
}

std::string PowerHeading(int n) { return "P" + std::to_string(n) + "э"; }
std::string FlowHeading(int n) { return "Q" + std::to_string(n) + "э"; }
std::string UnitLoadHeading(int n) {
  return "P" + std::to_string(n) + "(P" + std::to_string(n) + "э)";
}

TextTable& CreateStageTable(Owner& owner, int n, int levels, const ForwardArrays& arrays,
                            const TextTable& SG_2) {
  return CreateStageTable(owner, n, levels, arrays, SG_2, KnownStageRow{});
}

TextTable& CreateStageTable(Owner& owner, int n, int levels, const ForwardArrays& arrays,
                            const TextTable& SG_2, const KnownStageRow& known) {
  TextTable& table = owner.CreateTable();
  owner.SetName(table, StageTableName(n - 1));
  table.SetRowCount(levels + 2);
  table.SetColCount(4);
  table.display.Parent = std::string(kStageTableParent);
  // Tables are spaced 440 apart, 10 more than their width: stage 2 sits at 8 and stage 3 at 448.
  table.display.Left = 440 * n - 872;
  table.display.Top = 8;
  table.SetFixedCols(0);
  table.SetFixedRows(2);
  table.display.Height = 440;
  table.display.Width = 430;
  table.display.DefaultColWidth = 100;
  table.display.DefaultRowHeight = 24;
  table.ReserveRows(levels + 2);

  const std::string headings[2][4] = {
      {PowerHeading(n), FlowHeading(n), UnitLoadHeading(n), "КПД"},
      {"МВт", "м3/с", "МВт", "Н (м)"},
  };
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 4; ++col) table.SetCell(col, row, headings[row][col]);

  // Level i fills row i + 1, below the two heading rows.
  for (int i = 1; i <= levels; ++i) {
    std::string_view texts[4];
    // Known texts are written as given, without reformatting, so they must equal what the arrays
    // and SG_2 would give.
    if (known && known(i, texts)) {
      for (int col = 0; col < 4; ++col) table.SetCell(col, i + 1, texts[col]);
      continue;
    }
    table.SetCell(0, i + 1, NumberText(arrays.StagePower[i - 1]));
    // The flow comes from SG_2's column-1 text of the same row, parsed and written again, not from
    // the arrays.
    table.SetCell(1, i + 1, NumberText(ParseNumber(SG_2.Cell(1, i + 1))));
    table.SetCell(2, i + 1, NumberText(arrays.StageLoad[i - 1]));
    table.SetCell(3, i + 1, FixedText(arrays.StageKPD[i - 1]));
  }
  table.Repaint();
  return table;
}

}  // namespace hydro
