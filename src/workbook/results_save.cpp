/*
 * Lays out computed result tables on one worksheet through WorkbookWriter, placing each table cell
 * by cell with PutTable.
 */
#include "workbook/results_save.h"

#include "compute/stage_tables.h"

namespace hydro {
namespace {

// Every cell of the table, counts taken once, grid (c, r) to (top + r, c + 1).
void PutTable(WorkbookWriter& book, const TextTable& table, int top) {
  const int rows = table.RowCount();
  const int cols = table.ColCount();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) book.Put(top + r, c + 1, table.Cell(c, r));
}

}  // namespace

WorkbookWriter ForwardResultsBook(const std::string& caption, const TextTable& SG_1,
                                  const Owner& owner, int unitCount) {
  WorkbookWriter book;
  book.Put(1, 2, caption);
  PutTable(book, SG_1, 2);
  // One blank row follows the first table. With 5 rows it fills rows 2–6 and row 7 stays empty.
  // The first stage title goes in row 8 and its table starts at row 9. The stages are titled 2 to
  // unitCount.
  int row = SG_1.RowCount() + 3;
  for (int k = 1; k <= unitCount - 1; ++k) {
    book.Put(row, 1, kStageTitle + std::to_string(k + 1));
    const TextTable& stage = RequireStageTable(owner, k);
    PutTable(book, stage, row + 1);
    row += stage.RowCount() + 2;
  }
  return book;
}

WorkbookWriter DistributionBook(const std::string& powerText, const TextTable& SG_3) {
  WorkbookWriter book;
  book.Put(1, 1, "Распределяемая мощность:");
  book.Put(1, 2, powerText);
  PutTable(book, SG_3, 3);
  return book;
}

}  // namespace hydro
