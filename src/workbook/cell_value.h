#pragma once

#include <string>
#include <string_view>

namespace hydro {

// What a worksheet cell holds, as the reader tells it.
enum class CellKind { kEmpty, kNumber, kText, kBoolean, kError, kOther };

// One value read from a worksheet. The text is a view into the SheetValues it
// came from and lives as long as that.
struct CellValue {
  CellKind kind = CellKind::kEmpty;
  double number = 0;      // kNumber; kBoolean: 1 for true, 0 for false
  std::string_view text;  // kText; kOther: as the library gives it; kError: its code ("#DIV/0!")
};

// The text a loaded value puts into a table cell: a number its NumberText, a
// text itself, an empty cell the empty text, a truth value "True" or "False",
// another value the library's text for it. An error value has no text: it
// throws EVariantTypeCastError, so that a load stops at that very cell.
std::string ValueText(const CellValue& value);

}  // namespace hydro
