#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hydro {

// The name both writers give the one worksheet of a workbook.
inline constexpr const char* kSheetName = "Лист1";

// A cell as it goes into a file: a number or a non-empty text; rows and
// columns from 0.
struct SheetCell {
  int row = 0;
  int col = 0;
  bool isNumber = false;
  double number = 0;
  std::string_view text;
};

// The cells put into one worksheet. Texts that read as numbers are kept as
// their double value; the last text put at a position wins, and an empty text
// leaves the position empty. Finish() brings the cells into row order (rows,
// then columns) for the file writers.
class SheetCells {
 public:
  void Put(int row, int col, std::string_view text);
  // A number cell, for a number whose text the caller knows reads back as it.
  void PutNumber(int row, int col, double number);
  void Finish();

  // After Finish(): the cells in row order, and the rows and columns from A1
  // to the last of them (0 when there is none).
  std::size_t Size() const { return cells_.size(); }
  SheetCell At(std::size_t i) const;
  int RowCount() const { return rowCount_; }
  int ColCount() const { return colCount_; }

 private:
  struct Entry {
    std::int32_t row;
    std::int32_t col;
    double number;
    std::size_t textOffset;
    std::uint32_t textLength;
    bool isNumber;
  };
  void CheckAndOrder(int row, int col);

  std::vector<Entry> cells_;
  std::string texts_;
  bool ordered_ = true;  // positions put strictly increasing so far
  bool finished_ = true;
  int rowCount_ = 0;
  int colCount_ = 0;
};

// A worksheet as it goes into a file: its name (shown on its tab) and cells.
struct NamedSheetCells {
  std::string name;
  SheetCells cells;
};

// The length of a UTF-8 text in UTF-16 code units, as spreadsheet programs count
// a cell text's characters.
std::size_t Utf16Length(std::string_view utf8);

}  // namespace hydro
