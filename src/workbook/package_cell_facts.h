#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/cell_value.h"

namespace hydro {

// What orcus does not hand on about the first sheet of a package, found by a
// second, light walk through the sheet's XML. Rows and columns from 0.
struct PackageCellFacts {
  // A value orcus leaves out (a truth value, an error, an inline text, a
  // formula's date or number), in count cells from col on.
  struct Value {
    int row = 0;
    int col = 0;
    int count = 1;
    CellKind kind = CellKind::kEmpty;
    bool truth = false;  // kBoolean
    double number = 0;   // kNumber
    std::string text;    // kText, kError, kOther
  };
  std::vector<Value> values;

  // An .ods row element standing for count equal rows: orcus puts its cells
  // only into the first of them.
  struct RepeatedRow {
    int row = 0;
    int count = 1;
  };
  std::vector<RepeatedRow> repeatedRows;
};

// Both throw std::exception for a package they cannot read.
PackageCellFacts ScanXlsxCells(std::string_view package);
PackageCellFacts ScanOdsCells(std::string_view package);

// A member of a zip package, or nothing when there is none of that name.
std::optional<std::string> ReadPackageMember(std::string_view package, std::string_view name);

}  // namespace hydro
