/*
 * Maps each kind of CellValue to its table text. Text and other kinds copy their viewed text, and
 * an error kind throws.
 */
#include "workbook/cell_value.h"

#include "tables/errors.h"
#include "tables/number_text.h"

namespace hydro {

std::string ValueText(const CellValue& value) {
  switch (value.kind) {
    case CellKind::kEmpty:
      return {};
    case CellKind::kNumber:
      return NumberText(value.number);
    case CellKind::kBoolean:
      return value.number != 0 ? "True" : "False";
    case CellKind::kError:
      throw EVariantTypeCastError(std::string(messages::kErrorValueToText));
    case CellKind::kText:
    case CellKind::kOther:
      break;
  }
  return std::string(value.text);
}

}  // namespace hydro
