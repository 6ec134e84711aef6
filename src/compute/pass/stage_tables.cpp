/*
 * Names, finds, creates and fills the tables that hold each stage's results: one table per stage,
 * named from a number, with two heading rows and one data row per level. CreateStageTable runs
 * NewStageTable, WriteStageTableHeadings and WriteStageRow in that order, and each data row is
 * built from the stage arrays and from the flow text in column 1 of SG_2. MakeStageRow yields the
 * same four texts without touching a table. NewStageRows keeps only flow and load per level and
 * recomputes power and efficiency each time a row is read.
 */
#include "compute/pass/stage_tables.h"

#include "compute/pass/forward_arrays.h"
#include "compute/pass/forward_level.h"
#include "compute/station/allowed_loads.h"
#include "tables/errors.h"
#include "tables/number_text.h"

namespace hydro {

std::string StageTableName(int k) {
  return "STG" + std::to_string(k);
}

// Accepts only "STG" followed by one to nine digits with no leading zero, so each k has exactly
// one name and k, at most 999999999, stays within an int: "STG12" gives 12, while "STG012", "STG"
// and "STG1a" give nothing.
std::optional<int> StageTableNumber(std::string_view name) {
  constexpr std::string_view kPrefix = "STG";
  constexpr std::size_t kMostDigits = 9;  // k stays within an int
  if (!name.starts_with(kPrefix)) return std::nullopt;
  const std::string_view digits = name.substr(kPrefix.size());
  if (digits.empty() || digits.size() > kMostDigits || digits[0] == '0') return std::nullopt;
  int k = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    k = 10 * k + (c - '0');
  }
  return k;
}

TextTable* FindStageTable(const Owner& owner, int k) {
  return owner.FindComponent(StageTableName(k));
}

const TextTable& RequireStageTable(const Owner& owner, int k) {
  const TextTable* table = FindStageTable(owner, k);
  if (table == nullptr) throw MissingStageTable(StageTableName(k));
  return *table;
}

// Stage n's table bears the number n - 1, so a station of unitCount units has STG1 to
// STG(unitCount - 1); with one unit or none the loop does nothing.
void RemoveStageTables(Owner& owner, int unitCount) {
  for (int k = 1; k <= unitCount - 1; ++k) owner.Free(FindStageTable(owner, k));
}

std::unique_ptr<NumberRows> NewStageRows(int levels, double sumPmax, int h, double head) {
  // row is zero-based, so row r holds level r + 1; the efficiency is computed only when more than
  // three columns are asked for.
  auto make = [sumPmax, h, head](int row, const double* kept, double* numbers, int columns) {
    const double power = LevelPower(sumPmax, h, row + 1);
    numbers[0] = power;
    numbers[1] = kept[0];  // the best flow
    numbers[2] = kept[1];  // the load of the unit
    if (columns > 3) numbers[3] = StoreDouble(Efficiency(power, head, kept[0]));
  };
  return std::make_unique<NumberRows>(
      levels,
      std::vector<NumberForm>{NumberForm::General, NumberForm::General, NumberForm::General,
                              NumberForm::Fixed},
      kStageKeptNumbers, make);
}

std::string PowerHeading(int n) {
  return "P" + std::to_string(n) + "э";
}
std::string FlowHeading(int n) {
  return "Q" + std::to_string(n) + "э";
}
std::string UnitLoadHeading(int n) {
  return "P" + std::to_string(n) + "(P" + std::to_string(n) + "э)";
}

// WriteStageTableHeadings puts text k at column k % 4, row k / 4, so the first four texts fill row
// 0 and the last four fill row 1.
std::array<std::string, kStageHeadingCells> StageHeadings(int n) {
  return {PowerHeading(n), FlowHeading(n), UnitLoadHeading(n), "КПД", "кВт", "м3/с",
          "кВт",           "Н (м)"};
}

TextTable& CreateStageTable(Owner& owner, int n, int levels, const ForwardArrays& arrays,
                            const TextTable& SG_2) {
  TextTable& table = NewStageTable(owner, n, levels);
  table.ReserveRows(levels + 2);
  WriteStageTableHeadings(table, n);
  for (int i = 1; i <= levels; ++i) WriteStageRow(table, i, arrays, SG_2);
  table.Repaint();
  return table;
}

TextTable& NewStageTable(Owner& owner, int n, int levels) {
  TextTable& table = owner.CreateTable();
  // The table of stage n takes the number n - 1, the same one FindStageTable and RemoveStageTables
  // look up.
  owner.SetName(table, StageTableName(n - 1));
  table.SetRowCount(levels + 2);
  table.SetColCount(kStageColumns);
  table.SetFixedCols(0);
  table.SetFixedRows(2);
  return table;
}

void WriteStageTableHeadings(TextTable& table, int n) {
  const auto headings = StageHeadings(n);
  for (int k = 0; k < kStageHeadingCells; ++k)
    table.SetCell(k % kStageColumns, k / kStageColumns, headings[k]);
}

void WriteStageRow(TextTable& table, int i, const ForwardArrays& arrays, const TextTable& SG_2) {
  table.SetCell(0, i + 1, NumberCell(arrays.StagePower[i - 1]));
  // An unreachable level keeps its power, and every other column repeats the marker.
  if (SG_2.Cell(1, i + 1) == kUnreachable) {
    for (int col = 1; col < kStageColumns; ++col) table.SetCell(col, i + 1, kUnreachable);
    return;
  }
  // The flow comes from SG_2's text, parsed and written again, rather than from the arrays.
  table.SetCell(1, i + 1, NumberCell(ParseNumber(SG_2.Cell(1, i + 1))));
  table.SetCell(2, i + 1, NumberCell(arrays.StageLoad[i - 1]));
  table.SetCell(3, i + 1, FixedCell(arrays.StageKPD[i - 1]));
}

void MakeStageRow(int i, const ForwardArrays& arrays, const TextTable& SG_2, CellText* texts) {
  if (SG_2.Cell(1, i + 1) == kUnreachable) {
    WriteNumberText(arrays.StagePower[i - 1], texts[0]);
    for (int col = 1; col < kStageColumns; ++col) texts[col] = CellText(kUnreachable);
    return;
  }
  const long double flow = ParseNumber(SG_2.Cell(1, i + 1));
  WriteNumberText(arrays.StagePower[i - 1], texts[0]);
  texts[1] = NumberCell(flow);
  WriteNumberText(arrays.StageLoad[i - 1], texts[2]);
  WriteFixedText(arrays.StageKPD[i - 1], texts[3]);
}

}  // namespace hydro
