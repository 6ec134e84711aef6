#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "tables/cell_text.h"

namespace hydro {

// How a number shows in its cell: NumberText or FixedText.
enum class NumberForm : std::uint8_t { General, Fixed };

// A block of table rows whose cells may hold numbers instead of texts: the
// texts are made from the numbers when a cell is first read (or copied, or
// written), and are the texts WriteNumberText and WriteFixedText would have
// written. A pass that fills millions of rows keeps four doubles a row rather
// than four cell texts, most of which nobody reads. Rows are counted from 0
// within the block.
//
// Rows of numbers may be set from several threads at once, each its own rows;
// texts may be read from several threads at once. Everything else (rows of
// texts, writing a cell) is for one thread, as a table's writes are.
class NumberRows {
 public:
  static constexpr int kMostColumns = 8;
  // Makes the numbers of row `row`, one a column, from the `kept` numbers the
  // row keeps: those of columns 0 ... columns - 1 at least (a reader of one
  // cell asks for no more than it needs).
  using Maker = std::function<void(int row, const double* kept, double* numbers, int columns)>;

  // Rows of one number a column, kept as they are.
  NumberRows(int rows, std::vector<NumberForm> forms);
  // Rows that keep `kept` numbers each, from which `make` makes the numbers of
  // the columns (at most kMostColumns), so that a row keeps less than it shows.
  NumberRows(int rows, std::vector<NumberForm> forms, int kept, Maker make);

  int Rows() const { return rows_; }
  int Columns() const { return static_cast<int>(forms_.size()); }

  // Row `row` holds numbers: it keeps these (one a column, or `kept` of them).
  void SetNumbers(int row, const double* kept) {
    double* to = &numbers_[static_cast<std::size_t>(row) * kept_];
    for (std::size_t c = 0; c < kept_; ++c) to[c] = kept[c];
    state_[row].store(kNumbers, std::memory_order_release);
  }
  // Row `row` holds texts: its cells, to be written, empty at first.
  CellText* TextRow(int row);

  // The text of a cell, made from its number where it holds one.
  CellText Text(int row, int col) const;
  // The texts of the row's first `count` cells, made from its numbers at once.
  void Texts(int row, int count, CellText* texts) const;
  // TryParseNumber of the cell's text. A cell that still holds its number in
  // General form gives the value without its text being made (NumberTextValue).
  bool TryValue(int row, int col, long double& value) const;
  // For reading many cells at once, the cells of columns cols[0 ... count)
  // (each below Columns()) in rows first ... first + rows - 1 that hold a
  // whole number below 1e15 in size in General form: their text is its
  // digits and TryValue gives it. Row first + r's cell of cols[k] goes into
  // values[r * count + k] with whole[r * count + k] true; any other cell gets
  // false, and TryValue tells its value. Each row's numbers are made once.
  void WholeValues(int first, int rows, const int* cols, int count, double* values,
                   bool* whole) const;
  // The same text kept in the block, so that it can be viewed: the row's
  // texts are made and kept the first time.
  const CellText& KeptText(int row, int col) const;
  // The cell to write; the other cells of the row keep their texts.
  CellText& Writable(int row, int col);

 private:
  enum : std::uint8_t { kEmpty, kNumbers, kTexts };
  static constexpr int kChunkRows = 64;

  CellText* KeptRow(int row) const;  // allocates its chunk where needed
  void MakeTexts(int row) const;
  // The numbers of row `row`, one a column.
  void RowNumbers(int row, double* numbers, int columns = kMostColumns) const;

  int rows_;
  std::vector<NumberForm> forms_;
  std::size_t kept_;  // numbers kept a row
  Maker make_;        // empty: a row keeps the numbers of its columns
  struct FreeNumbers {
    std::size_t bytes;
    void operator()(double* numbers) const noexcept;
  };
  std::unique_ptr<double[], FreeNumbers> numbers_;
  std::unique_ptr<std::atomic<std::uint8_t>[]> state_;
  // The texts of rows that hold texts, kChunkRows rows a chunk, allocated as
  // rows come to hold texts.
  mutable std::vector<std::unique_ptr<CellText[]>> chunks_;
  mutable std::mutex making_;
};

}  // namespace hydro
