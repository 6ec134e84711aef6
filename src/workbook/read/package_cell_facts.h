#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/cell_value.h"
#include "workbook/read/zip_package.h"

namespace hydro {

// What orcus does not hand on about the first sheet of a package, found by a
// second, light walk through the sheet's XML.
struct PackageCellFacts {
  // A value orcus leaves out or may read wrongly (a number, a truth value, an
  // error, an inline or marked-up text, a formula's date or number), in count
  // cells from col on.
  struct Value {
    int row = 0;
    int col = 0;
    int count = 1;
    CellKind kind = CellKind::kEmpty;
    bool formula = false;        // the result of a formula
    bool truth = false;          // kBoolean
    double number = 0;           // kNumber
    std::size_t textOffset = 0;  // kText, kError, kOther: in texts
    std::size_t textLength = 0;
  };
  std::vector<Value> values;
  std::string texts;
  std::string_view Text(const Value& v) const {
    return std::string_view(texts).substr(v.textOffset, v.textLength);
  }

  // An .ods row element standing for count equal rows: orcus puts its cells
  // only into the first of them.
  struct RepeatedRow {
    int row = 0;
    int count = 1;
  };
  std::vector<RepeatedRow> repeatedRows;
};

// The facts of the sheet of that index (0: the first). Both throw
// EWorkbookError naming fileName for a missing part, a bad number or too many
// cells, and std::exception for XML they cannot read.
PackageCellFacts ScanXlsxCells(const ZipPackage& package, const std::string& fileName,
                               int sheet = 0);
PackageCellFacts ScanOdsCells(const ZipPackage& package, const std::string& fileName,
                              int sheet = 0);

// The names of a package's sheets, in order (at most kMaxWorkbookSheets + 1: more
// than the bound is told by one more).
std::vector<std::string> XlsxSheetNames(const ZipPackage& package, const std::string& fileName);
std::vector<std::string> OdsSheetNames(const ZipPackage& package, const std::string& fileName);

}  // namespace hydro
