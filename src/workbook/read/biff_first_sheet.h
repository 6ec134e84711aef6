#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hydro {

// The first worksheet of an .xls file, cut out of its BIFF "Workbook" stream
// into a stream that FreeXL reads correctly: the workbook globals with only
// that sheet, its embedded charts left out (FreeXL stops at a nested
// substream), and each formula replaced by a value record that carries the
// formula's saved result (FreeXL reads formula cells as empty).
struct BiffFirstSheet {
  struct BoolErr {
    int row;
    int col;
    bool isError;
    std::uint8_t value;  // 1/0 for a truth value, the error code otherwise
  };
  std::string streamName;  // "Workbook", or "Book" for Excel 5.0/95
  std::vector<std::uint8_t> stream;
  std::vector<BoolErr> boolErrs;  // FreeXL reads these as integers
  struct Cell {
    int row;
    int col;
  };
  std::vector<Cell> emptyTexts;  // formulas giving the empty text, kept out of FreeXL's way
  int worksheetCount = 0;        // in the whole workbook
};

// Throws EWorkbookError naming fileName when the file is no readable workbook,
// is encrypted, has no worksheet, or holds a formula whose result is not saved.
// `sheet` picks another worksheet than the first (0), counted among worksheets.
BiffFirstSheet ExtractFirstSheet(const std::string& path, const std::string& fileName,
                                 int sheet = 0);

// The text of a BIFF error code ("#DIV/0!").
std::string BiffErrorText(std::uint8_t code);

}  // namespace hydro
