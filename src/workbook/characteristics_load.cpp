#include "workbook/characteristics_load.h"

#include "tables/errors.h"
#include "workbook/cell_value.h"
#include "workbook/workbook_reader.h"

namespace hydro {

void PutSheetValues(const SheetValues& values, const std::string& fileName, TextTable& SG_1) {
  // A sheet used only at A1 gives one value, not a table.
  if (values.IsSingleCell())
    throw EWorkbookError("На первом листе книги «" + fileName +
                         "» занята только ячейка A1: это не таблица характеристик");
  // Sheet indices start at 1, and row i lands in table row i - 1 while column j stays j, so table
  // column 0 is never written. A throw from ValueText leaves the earlier cells written.
  for (int i = 1; i <= values.LastRow(); ++i)
    for (int j = 1; j <= values.LastCol(); ++j)
      SG_1.SetCell(j, i - 1, ValueText(values.At(i, j)));
}

// ReadFirstSheet's result is a temporary that lives until PutSheetValues returns, so the views in
// its values stay valid throughout.
void LoadCharacteristicsFile(const std::string& fileName, TextTable& SG_1) {
  PutSheetValues(ReadFirstSheet(fileName), fileName, SG_1);
}

}  // namespace hydro
