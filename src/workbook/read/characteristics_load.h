#pragma once

#include <string>

#include "tables/text_table.h"
#include "workbook/read/isolated_reader.h"
#include "workbook/sheet_values.h"

namespace hydro {

// Loads the first worksheet of a workbook into SG_1: the cell (row r, column
// c) of the sheet, from A1 to its last used cell, goes to SG_1 (column c + 1,
// row r); the counts of SG_1 stay. The file is parsed by the reader
// process (ReadFirstSheetIsolated). Throws when the file cannot be read or the
// sheet uses only A1 (nothing written), or when a value has no text (the
// cells before it, in row order, stay written).
void LoadCharacteristicsFile(const std::string& fileName, TextTable& SG_1,
                             const ReaderLimits& limits = {});

// The writing half of the load, for values already read from fileName.
void PutSheetValues(const SheetValues& values, const std::string& fileName, TextTable& SG_1);

}  // namespace hydro
