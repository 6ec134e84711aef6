/*
 * Reads one characteristic from text tables into a new chart series and names the titles of the
 * two families. Unit 1's points pair row 0 of SG_1 with row 1, or with the last row, column by
 * column. A later position pairs column 0 of its stage table with column 1 or 3, row by row. A
 * cell that is empty, or that holds kUnreachable, drops its point.
 */
#include "charts/characteristic_family.h"

#include "compute/pass/stage_tables.h"
#include "compute/station/allowed_loads.h"
#include "tables/errors.h"
#include "tables/float_ops.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

constexpr int kLineWidth = 2;

// A point without a value (an empty flow cell, a level no allowed loads
// reach) is left out of the line.
void AddCellPoint(Series& series, const TextTable& table, int xCol, int xRow, int yCol, int yRow) {
  const std::string_view yText = table.Cell(yCol, yRow);
  // The y cell is checked before any parsing, so the x cell of a dropped point is never parsed.
  if (yText.empty() || yText == kUnreachable) return;
  const long double x = ParseNumber(table.Cell(xCol, xRow));
  const long double y = ParseNumber(table.Cell(yCol, yRow));
  series.AddXY(StoreDouble(x), StoreDouble(y));
}

}  // namespace

ChartTitles FamilyTitles(Family family) {
  if (family == Family::Flow) return {"Расходные характеристики", "P, кВт", "Q, м3/с"};
  return {"Рабочие характеристики", "P, кВт", "КПД, %"};
}

std::string SeriesTitle(int j) {
  return "Агрегат_" + std::to_string(j);
}

std::unique_ptr<Series> ReadCharacteristic(Family family, int j, const TextTable& SG_1,
                                           const Owner& owner) {
  auto series = std::make_unique<Series>();
  if (j == 1) {
    const int cols = SG_1.ColCount();
    // For example, with 10 rows the working family reads row 9.
    const int yRow = family == Family::Flow ? 1 : SG_1.RowCount() - 1;
    // Column 0 of SG_1 is never read.
    for (int c = 1; c < cols; ++c) AddCellPoint(*series, SG_1, c, 0, c, yRow);
  } else {
    // Position j reads stage table j - 1, so position 3 uses table 2.
    const TextTable& stage = RequireStageTable(owner, j - 1);
    const int rows = stage.RowCount();
    const int yCol = family == Family::Flow ? 1 : 3;
    // Rows 0 and 1 of a stage table are not read.
    for (int r = 2; r < rows; ++r) AddCellPoint(*series, stage, 0, r, yCol, r);
  }
  series->SetLineWidth(kLineWidth);
  return series;
}

}  // namespace hydro
