#pragma once

#include "app/dialogs.h"
#include "tables/text_table.h"

namespace hydro {

inline constexpr const char* kLoadQuestion =
    "Вы действительно хотите загрузить данные из файла EXCEL?";

// Loads the first worksheet of a workbook the user chooses into SG_1: the
// cell (row i, column j) of the sheet, from A1 to its last used cell, goes to
// SG_1 (column j, row i - 1); the counts of SG_1 stay. Returns at the
// command's end, also after No, a cancelled dialog or an empty name. Throws
// when the file cannot be read (nothing written) or a value has no text
// (the cells before it stay written). The busy cursor shows while the file
// is read and written, and goes on every way out.
void LoadCharacteristics(Dialogs& dialogs, TextTable& SG_1);

}  // namespace hydro
