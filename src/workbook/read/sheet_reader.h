#pragma once

#include <optional>
#include <string>

#include "workbook/cell_value.h"
#include "workbook/sheet_values.h"

namespace hydro {

// Reads the cells of one named sheet of a workbook a user keeps by hand (a
// station file, a family of characteristics), and refuses what does not fit
// with an EWorkbookError that names the file, the sheet and the cell:
// "<refusal>: лист «<name>», ячейка B3: <why>".
class SheetReader {
 public:
  // The refusal's start: "Файл станции «<fileName>» не подходит".
  SheetReader(const std::string& fileName, const NamedSheet& sheet);
  SheetReader(std::string refusal, const NamedSheet& sheet, int)
      : refusal_(std::move(refusal)), sheet_(sheet) {}

  [[noreturn]] void Refuse(int row, int col, const std::string& why) const;
  [[noreturn]] void RefuseSheet(const std::string& why) const;

  int Rows() const { return sheet_.values.RowCount(); }
  int Cols() const { return sheet_.values.ColCount(); }

  // The value at (row, col); empty outside the sheet's rectangle.
  CellValue At(int row, int col) const;
  // The cell's text without the blanks around it; empty for an empty cell.
  std::string Text(int row, int col) const;
  bool Empty(int row, int col) const { return Text(row, col).empty(); }

  // A number, written as one or as a text with a decimal comma or point.
  std::optional<double> OptionalNumber(int row, int col, const std::string& what) const;
  double RequiredNumber(int row, int col, const std::string& what) const;
  int WholeNumber(int row, int col, const std::string& what, int least, int greatest) const;

  // Nothing at or beyond `rows` rows and `cols` columns.
  void NothingBeyond(int rows, int cols, const std::string& why) const;

 private:
  std::string refusal_;
  const NamedSheet& sheet_;
};

}  // namespace hydro
