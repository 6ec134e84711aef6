#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/sheet_cells.h"
#include "workbook/write/biff8_records.h"

namespace hydro::biff8 {

// A cell text as UTF-16, the only form readers take whatever the code page.
std::u16string Utf16(std::string_view utf8);

// Distinct cell texts in order of first use, and each text cell's index among them.
struct SharedStrings {
  std::vector<std::string_view> unique;
  std::vector<std::uint32_t> ofTextCell;
};
SharedStrings CollectStrings(const SheetCells& cells);
// The same over several sheets, their text cells one after another.
SharedStrings CollectStrings(const std::vector<NamedSheetCells>& sheets);

// The SST record with its CONTINUE records, then EXTSST.
void WriteSst(RecordWriter& w, const SharedStrings& strings);

}  // namespace hydro::biff8
