#pragma once

#include "app/dialogs.h"
#include "tables/text_table.h"

namespace hydro {

inline constexpr const char* kLoadQuestion =
    "Вы действительно хотите загрузить данные из файла EXCEL?";

// The load command: asks, lets the user choose a workbook and loads its first
// worksheet into SG_1 (LoadCharacteristicsFile). Returns at the command's
// end, also after No, a cancelled dialog or an empty name (false then); throws
// as the load does. The busy cursor shows while the file is read and written,
// and goes on every way out.
bool LoadCharacteristics(Dialogs& dialogs, TextTable& SG_1);

}  // namespace hydro
