#pragma once

#include <atomic>
#include <cstdint>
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
  NumberRows(int rows, std::vector<NumberForm> forms);

  int Rows() const { return rows_; }
  int Columns() const { return static_cast<int>(forms_.size()); }

  // Row `row` holds these numbers, one a column.
  void SetNumbers(int row, const double* numbers) {
    double* to = &numbers_[static_cast<std::size_t>(row) * forms_.size()];
    for (std::size_t c = 0; c < forms_.size(); ++c) to[c] = numbers[c];
    state_[row].store(kNumbers, std::memory_order_release);
  }
  // Row `row` holds texts: its cells, to be written, empty at first.
  CellText* TextRow(int row);

  // The text of a cell, made from its number where it holds one.
  CellText Text(int row, int col) const;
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

  int rows_;
  std::vector<NumberForm> forms_;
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
