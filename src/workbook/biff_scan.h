#pragma once

#include <optional>
#include <string>
#include <vector>

namespace hydro {

// What FreeXL does not tell about an .xls workbook, found by walking the BIFF
// records of its "Workbook" stream. Rows and columns from 0.
struct BiffFacts {
  struct Cell {
    int row;
    int col;
  };
  struct BoolErr {
    int row;
    int col;
    bool isError;
    unsigned char value;  // 1/0 for a truth value, the error code otherwise
  };
  bool encrypted = false;
  bool hasWorksheet = false;
  int firstWorksheet = 0;            // its index among the sheets, in file order
  std::optional<Cell> firstFormula;  // FreeXL reads formula cells as empty
  std::vector<BoolErr> boolErrs;     // FreeXL reads these as integers
};

// Walks the workbook globals and the first worksheet of an OLE2 file. Throws
// EWorkbookError naming fileName when the file is not a readable workbook.
BiffFacts ScanBiff(const std::string& path, const std::string& fileName);

// The text of a BIFF error code ("#DIV/0!").
std::string BiffErrorText(unsigned char code);

}  // namespace hydro
