/*
 * Fills WorkbookWriter books from text tables, for the forward-pass results and for a
 * distribution. Each book first counts the rows it will take, so that RowsCollected can report
 * progress against a known total. PutTable then copies a table cell by cell and reports each
 * finished row. ForwardResultsExtent works out the size of the forward book without filling it,
 * using the same row arithmetic as ForwardResultsBook.
 */
#include "workbook/write/results_save.h"

#include <algorithm>
#include <cstdint>

#include "compute/pass/stage_tables.h"
#include "workbook/write/store_failure.h"

namespace hydro {
namespace {

// Tells the control, every so many rows, how many rows of the tables are in
// the book; a stop throws StoreCancelled.
class RowsCollected {
 public:
  RowsCollected(StoreControl* control, std::int64_t total) : control_(control), total_(total) {}
  void Add(int rows) {
    done_ += rows;
    // Reports only once 2048 rows have gone by since the last report, so adding one row at a time
    // reports at 2048, 4096 and so on. With no control only the count grows.
    if (control_ == nullptr || done_ - reported_ < kRowsPerReport) return;
    reported_ = done_;
    if (!control_->Continue(StoreStep::Collecting, done_, total_)) throw StoreCancelled();
  }

 private:
  static constexpr std::int64_t kRowsPerReport = 2048;
  StoreControl* control_;
  std::int64_t total_;
  std::int64_t done_ = 0;
  std::int64_t reported_ = 0;
};

// Every cell of the table, counts taken once, grid (c, r) to (top + r, c).
void PutTable(WorkbookWriter& book, const TextTable& table, int top, RowsCollected& collected) {
  const int rows = table.RowCount();
  const int cols = table.ColCount();
  for (int r = 0; r < rows; ++r) {
    // Cell takes the column first, so grid (c, r) lands in sheet row top + r, column c.
    for (int c = 0; c < cols; ++c) book.Put(top + r, c, table.Cell(c, r));
    collected.Add(1);
  }
}

}  // namespace

WorkbookWriter ForwardResultsBook(const std::string& caption, const TextTable& SG_1,
                                  const Owner& owner, int unitCount, StoreControl* control) {
  // The total counts only the stage tables FindComponent finds, while the filling loop below uses
  // RequireStageTable for every k.
  std::int64_t rows = SG_1.RowCount();
  for (int k = 1; k <= unitCount - 1; ++k)
    if (const TextTable* stage = owner.FindComponent(StageTableName(k))) rows += stage->RowCount();
  RowsCollected collected(control, rows);
  WorkbookWriter book;
  book.Put(0, 1, caption);
  PutTable(book, SG_1, 1, collected);
  // SG_1 fills rows 1 to RowCount, so this leaves one empty row. For example, 5 rows fill rows
  // 1..5, row 6 stays empty and the first title goes in row 7.
  int row = SG_1.RowCount() + 2;
  for (int k = 1; k <= unitCount - 1; ++k) {
    book.Put(row, 0, kStageTitle + std::to_string(k + 1));
    const TextTable& stage = RequireStageTable(owner, k);
    PutTable(book, stage, row + 1, collected);
    // A stage of m rows fills row+1..row+m, and the next title goes at row+m+2, leaving one empty
    // row between them.
    row += stage.RowCount() + 2;
  }
  return book;
}

ResultsExtent ForwardResultsExtent(const TextTable& SG_1, const Owner& owner, int unitCount) {
  ResultsExtent extent;
  // The caption's row, SG_1, then a title and an empty row around each stage.
  long long row = SG_1.RowCount() + 2;
  // At least two columns, because the caption sits in column B.
  extent.cols = std::max(2, SG_1.ColCount());
  for (int k = 1; k <= unitCount - 1; ++k) {
    const TextTable* stage = owner.FindComponent(StageTableName(k));
    if (stage == nullptr) continue;
    row += stage->RowCount() + 2;
    extent.levelRows += std::max(0, stage->RowCount() - stage->FixedRows());
    extent.cols = std::max(extent.cols, stage->ColCount());
    ++extent.stages;
  }
  // row is where the next title would go, so the count is one less. With no stages this gives the
  // caption row plus SG_1.
  extent.rows = row - 1;
  return extent;
}

WorkbookWriter DistributionBook(const std::string& powerText, const TextTable& SG_3,
                                StoreControl* control) {
  RowsCollected collected(control, SG_3.RowCount());
  WorkbookWriter book;
  // The label goes in A1 and the power in B1; SG_3 starts at row index 2, leaving the second row
  // empty.
  book.Put(0, 0, "Распределяемая мощность:");
  book.Put(0, 1, powerText);
  PutTable(book, SG_3, 2, collected);
  return book;
}

}  // namespace hydro
