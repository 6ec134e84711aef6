#include "workbook/read/characteristics_load.h"

#include "tables/errors.h"
#include "workbook/cell_address.h"
#include "workbook/cell_value.h"
#include "workbook/read/isolated_reader.h"

namespace hydro {

void PutSheetValues(const SheetValues& values, const std::string& fileName, TextTable& SG_1) {
  // A sheet used only at A1 gives one value, not a table.
  if (values.IsSingleCell())
    throw EWorkbookError("На первом листе книги «" + fileName +
                         "» занята только ячейка A1: это не таблица характеристик");
  for (int r = 0; r < values.RowCount(); ++r) {
    for (int c = 0; c < values.ColCount(); ++c) {
      const CellValue value = values.At(r, c);
      // The message of a value without text is fixed; the detail names the cell.
      if (value.kind == CellKind::kError)
        throw EVariantTypeCastError(std::string(messages::kErrorValueToText),
                                    "Ячейка " + CellName(r, c) + " книги «" + fileName +
                                        "» содержит значение ошибки " + std::string(value.text));
      SG_1.SetCell(c + 1, r, ValueText(value));
    }
  }
}

void LoadCharacteristicsFile(const std::string& fileName, TextTable& SG_1,
                             const ReaderLimits& limits) {
  PutSheetValues(ReadFirstSheetIsolated(fileName, limits), fileName, SG_1);
}

}  // namespace hydro
