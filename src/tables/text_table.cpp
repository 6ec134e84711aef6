/*
 * TextTable keeps its texts in a row-major CellStore of stride_ cells per row and storedRows_
 * rows, sized apart from ColCount x RowCount, so counts can shrink and grow without losing text.
 * An optional NumberRows block covers a rectangle from column 0 and row numberRowsFirst_, and
 * every read and write checks it first. The cells_ entries beneath that block stay empty. A write
 * beyond the store grows it through Reserve, except for an empty text, which reads back empty
 * anyway. Every change to a cell or a count bumps revision_.
 */
#include "tables/text_table.h"

#include <algorithm>
#include <new>

#include "tables/errors.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

// More cells than this in one table would not fit in memory; refusing them
// keeps a stray far write from taking the machine down.
constexpr std::int64_t kMaxStoredCells = std::int64_t{1} << 26;

// Raised for a negative index or count. Being [[noreturn]], it lets callers go on without a return
// after it.
[[noreturn]] void IndexOutOfRange() {
  throw EInvalidGridOperation(std::string(messages::kGridIndex));
}

}  // namespace

TextTable::TextTable() = default;

void TextTable::SetColCount(int count) {
  // An unchanged count returns before revision_ moves, so views do not refresh for nothing.
  if (count == colCount_) return;
  if (count <= 0) count = 1;
  // This keeps at least one non-fixed column: SetColCount(3) with four fixed columns leaves two.
  if (fixedCols_ >= count) fixedCols_ = count - 1;
  colCount_ = count;
  ++revision_;
}

void TextTable::SetRowCount(int count) {
  if (count == rowCount_) return;
  if (count <= 0) count = 1;
  if (fixedRows_ >= count) fixedRows_ = count - 1;
  rowCount_ = count;
  ++revision_;
}

void TextTable::SetFixedCols(int count) {
  if (count == fixedCols_) return;
  // A count equal to the current one has already returned, so these checks apply only to real
  // changes.
  if (count < 0) IndexOutOfRange();
  if (count >= colCount_) throw EInvalidGridOperation(std::string(messages::kFixedCols));
  fixedCols_ = count;
  ++revision_;
}

void TextTable::SetFixedRows(int count) {
  if (count == fixedRows_) return;
  if (count < 0) IndexOutOfRange();
  if (count >= rowCount_) throw EInvalidGridOperation(std::string(messages::kFixedRows));
  fixedRows_ = count;
  ++revision_;
}

// The block is read first because the cells_ beneath it stay empty. Outside the store, the empty
// view is returned.
std::string_view TextTable::Cell(int col, int row) const {
  if (InNumberRows(col, row)) return numberRows_->KeptText(row - numberRowsFirst_, col).View();
  if (col < 0 || row < 0 || col >= stride_ || row >= storedRows_) return {};
  return cells_[static_cast<std::size_t>(row) * stride_ + col].View();
}

// A cell in the block gives its value directly, without its text being made.
bool TextTable::TryCellNumber(int col, int row, long double& value) const {
  if (InNumberRows(col, row)) return numberRows_->TryValue(row - numberRowsFirst_, col, value);
  return TryParseNumber(Cell(col, row), value);
}

void TextTable::WholeNumbers(int first, int rows, const int* cols, int count, double* values,
                             bool* whole) const {
  // The block is one contiguous run of rows, so finding both the first and the last row inside it
  // for every column proves that all rows between are inside too.
  if (rows <= 0 || count <= 0) return;
  const int last = first + (rows - 1);
  if (std::all_of(cols, cols + count,
                  [&](int col) { return InNumberRows(col, first) && InNumberRows(col, last); })) {
    numberRows_->WholeValues(first - numberRowsFirst_, rows, cols, count, values, whole);
    return;
  }
  // All rows * count flags turn false and values is not touched, so the caller falls back to
  // TryCellNumber cell by cell.
  std::fill(whole, whole + static_cast<std::ptrdiff_t>(rows) * count, false);
}

void TextTable::StoredTexts(int row, int count, CellText* texts) const {
  // The block starts at column 0, so column count - 1 being inside means columns 0 to count - 1
  // all are.
  if (count > 0 && InNumberRows(count - 1, row)) {
    numberRows_->Texts(row - numberRowsFirst_, count, texts);
    return;
  }
  for (int col = 0; col < count; ++col) texts[col] = StoredText(col, row);
}

void TextTable::SetCell(int col, int row, std::string_view text) {
  if (col < 0 || row < 0) IndexOutOfRange();
  if (InNumberRows(col, row)) {
    numberRows_->Writable(row - numberRowsFirst_, col) = text;
    ++revision_;
    return;
  }
  // The index below is computed after Reserve, because Reserve may change stride_.
  if (col >= stride_ || row >= storedRows_) {
    if (text.empty()) {
      ++revision_;
      return;  // an unstored cell is empty already
    }
    Reserve(col, row);
  }
  cells_[static_cast<std::size_t>(row) * stride_ + col] = text;
  ++revision_;
}

// Reached from the inline SetCell when a block exists or the cell lies outside the store. It
// follows the same steps as the string_view overload.
void TextTable::SetCellOutside(int col, int row, const CellText& text) {
  if (col < 0 || row < 0) IndexOutOfRange();
  if (InNumberRows(col, row)) {
    numberRows_->Writable(row - numberRowsFirst_, col) = text;
    ++revision_;
    return;
  }
  if (col >= stride_ || row >= storedRows_) {
    if (text.Empty()) {
      ++revision_;
      return;
    }
    Reserve(col, row);
  }
  cells_[static_cast<std::size_t>(row) * stride_ + col] = text;
  ++revision_;
}

// The stride grows only when col is past it, to the largest of col + 1, colCount_ and 1.5 times
// the old stride. With stride_ 10, colCount_ 5 and col 12, that is max(13, 5, 15) = 15. The cap is
// tested in 64 bits, before any allocation.
void TextTable::Reserve(int col, int row) {
  const int stride =
      col < stride_ ? stride_ : std::max({col + 1, colCount_, stride_ + stride_ / 2});
  const int rows = std::max(storedRows_, row + 1);
  if (static_cast<std::int64_t>(stride) * rows > kMaxStoredCells)
    throw EOutOfMemory(std::string(messages::kOutOfMemory));
  try {
    // A new stride moves every row to a new offset, so the cells are moved one by one into a fresh
    // store. stride_ changes only once that store is in place.
    if (stride != stride_) {
      CellStore relaid;
      relaid.Resize(static_cast<std::size_t>(stride) * rows,
                    static_cast<std::size_t>(stride) * std::max(rows, storedRows_ * 2));
      for (int r = 0; r < storedRows_; ++r)
        for (int c = 0; c < stride_; ++c)
          relaid[static_cast<std::size_t>(r) * stride + c] =
              std::move(cells_[static_cast<std::size_t>(r) * stride_ + c]);
      cells_ = std::move(relaid);
      stride_ = stride;
    } else {
      // With the same stride, the rows are only added at the end.
      cells_.Resize(static_cast<std::size_t>(stride) * rows);
    }
  } catch (const std::bad_alloc&) {
    // bad_alloc from either path reaches the caller as EOutOfMemory. storedRows_ is then left
    // unchanged.
    throw EOutOfMemory(std::string(messages::kOutOfMemory));
  }
  storedRows_ = rows;
}

void TextTable::AdoptNumberRows(int first, std::unique_ptr<NumberRows> rows) {
  if (first < 0) IndexOutOfRange();
  // The extra block is copied through SetCell, so it lands in cells_, or in the first block where
  // they overlap, and is freed on return.
  if (numberRows_) {
    // One block a table: the second one's cells are written as texts.
    for (int row = 0; row < rows->Rows(); ++row)
      for (int col = 0; col < rows->Columns(); ++col)
        SetCell(col, first + row, rows->Text(row, col));
    return;
  }
  numberRows_ = std::move(rows);
  numberRowsFirst_ = first;
  ++revision_;
}

void TextTable::ReserveRows(int rows) {
  // The stride is at least colCount_. With stride_ 0, colCount_ 5 and rows 100, Reserve(4, 99)
  // stores 5 x 100 cells.
  const int stride = std::max(stride_, colCount_);
  if (rows <= storedRows_ || stride <= 0 ||
      static_cast<std::int64_t>(stride) * rows > kMaxStoredCells)
    return;
  try {
    Reserve(stride - 1, rows - 1);
  } catch (const EOutOfMemory&) {
    // Only room asked for in advance: the cells are stored as they come.
  }
}

// Only rows below rowCount_ are cleared, both in the store and in the block. Cells beyond RowCount
// keep their text.
void TextTable::ClearColumn(int col) {
  if (col < 0) IndexOutOfRange();
  if (col < stride_) {
    const int rows = std::min(rowCount_, storedRows_);
    for (int r = 0; r < rows; ++r) cells_[static_cast<std::size_t>(r) * stride_ + col].Clear();
  }
  if (InNumberRows(col, numberRowsFirst_)) {
    // The limit is rows rowCount_ - numberRowsFirst_ on from the block's first row. It is zero or
    // less when the block starts past RowCount, and then nothing in the block is cleared.
    const int rows = std::min(rowCount_ - numberRowsFirst_, numberRows_->Rows());
    for (int r = 0; r < rows; ++r)
      if (!numberRows_->Text(r, col).Empty()) numberRows_->Writable(r, col).Clear();
  }
  ++revision_;
}

void TextTable::ClearRow(int row) {
  if (row < 0) IndexOutOfRange();
  if (row < storedRows_) {
    // A stored row is contiguous, so all its stride_ cells are cleared through one pointer,
    // including those beyond ColCount.
    CellText* first = &cells_[static_cast<std::size_t>(row) * stride_];
    for (int c = 0; c < stride_; ++c) first[c].Clear();
  }
  // Column 0 lies in any block that has columns, so this tests only whether the row falls in the
  // block.
  if (InNumberRows(0, row))
    for (int c = 0; c < numberRows_->Columns(); ++c)
      numberRows_->Writable(row - numberRowsFirst_, c).Clear();
  ++revision_;
}

}  // namespace hydro
