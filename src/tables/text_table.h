#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "tables/cell_store.h"
#include "tables/cell_text.h"
#include "tables/number_rows.h"

namespace hydro {

// Where and how a table is shown; the computations never read these.
struct TableDisplay {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  int DefaultColWidth = 64;
  int DefaultRowHeight = 24;
  bool Editable = false;
  std::string Parent;  // name of the control that shows the table
};

// A grid of text cells addressed (column, row) from 0. The cell store does not
// depend on the counts: a cell outside ColCount x RowCount keeps its text and
// shows it again when the counts take it in.
class TextTable {
 public:
  TextTable();  // 5 x 5 with one heading row and column, not editable

  const std::string& Name() const { return name_; }

  int ColCount() const { return colCount_; }
  int RowCount() const { return rowCount_; }
  int FixedCols() const { return fixedCols_; }
  int FixedRows() const { return fixedRows_; }

  // A count of 0 or less becomes 1; fixed headings are lowered to fit.
  void SetColCount(int count);
  void SetRowCount(int count);
  // Throws EInvalidGridOperation when the headings would not be fewer than
  // the rows (columns), or for a negative count.
  void SetFixedCols(int count);
  void SetFixedRows(int count);

  std::string_view Cell(int col, int row) const;
  void SetCell(int col, int row, std::string_view text);
  void SetCell(int col, int row, const CellText& text) {
    if (!numberRows_ && col >= 0 && row >= 0 && col < stride_ && row < storedRows_) {
      cells_[static_cast<std::size_t>(row) * stride_ + col] = text;
      ++revision_;
      return;
    }
    SetCellOutside(col, row, text);
  }
  // The text object of a cell (an empty one for a cell never stored), for
  // copying texts between tables without measuring them again.
  CellText StoredText(int col, int row) const {
    if (InNumberRows(col, row)) return numberRows_->Text(row - numberRowsFirst_, col);
    if (col < 0 || row < 0 || col >= stride_ || row >= storedRows_) return {};
    return cells_[static_cast<std::size_t>(row) * stride_ + col];
  }
  // TryParseNumber of Cell(col, row); a cell kept as a number gives its
  // value without its text being made.
  bool TryCellNumber(int col, int row, long double& value) const;
  // For reading many cells at once: NumberRows::WholeValues of cells
  // (cols[k], first + r), k in [0, count) and r in [0, rows), where rows are
  // kept as numbers; every other cell gets false (TryCellNumber tells).
  void WholeNumbers(int first, int rows, const int* cols, int count, double* values,
                    bool* whole) const;
  // The text objects of cells (0, row) .. (count - 1, row), as StoredText
  // gives them; a row kept as numbers makes them at once.
  void StoredTexts(int row, int count, CellText* texts) const;

  // Cells (col, 0) ... (col, RowCount - 1) become empty.
  void ClearColumn(int col);
  // Every stored cell of the row becomes empty, also beyond ColCount.
  void ClearRow(int row);

  // Rows first .. first + rows.Rows() - 1, columns 0 .. rows.Columns() - 1
  // take the cells of `rows`, whose texts are made when they are first read.
  // The table must store no text in those cells yet, and holds one such
  // block at most.
  void AdoptNumberRows(int first, std::unique_ptr<NumberRows> rows);

  // Makes room in the cell store for `rows` rows of the counted columns at
  // once, so that a table filled row by row is neither moved nor grown again
  // and again. No cell changes.
  void ReserveRows(int rows);

  // The extent of the cells stored: every cell at or beyond it reads empty.
  int StoredColumns() const {
    return numberRows_ ? std::max(stride_, numberRows_->Columns()) : stride_;
  }
  int StoredRows() const {
    return numberRows_ ? std::max(storedRows_, numberRowsFirst_ + numberRows_->Rows())
                       : storedRows_;
  }

  void Repaint() {}

  // Changes whenever a cell or a count changes; views use it to refresh.
  std::uint64_t Revision() const { return revision_; }

  TableDisplay display;

 private:
  friend class Owner;

  bool InNumberRows(int col, int row) const {
    return numberRows_ && col >= 0 && col < numberRows_->Columns() && row >= numberRowsFirst_ &&
           row - numberRowsFirst_ < numberRows_->Rows();
  }
  void Reserve(int col, int row);
  void SetCellOutside(int col, int row, const CellText& text);

  std::string name_;
  int colCount_ = 5;
  int rowCount_ = 5;
  int fixedCols_ = 1;
  int fixedRows_ = 1;
  CellStore cells_;  // row-major, stride_ cells per stored row
  // Cells whose texts are made when read; the cells of cells_ under them stay empty.
  std::unique_ptr<NumberRows> numberRows_;
  int numberRowsFirst_ = 0;
  int stride_ = 0;
  int storedRows_ = 0;
  std::uint64_t revision_ = 0;
};

}  // namespace hydro
