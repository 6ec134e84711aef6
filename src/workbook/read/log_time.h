#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "workbook/cell_value.h"

namespace hydro {

// A logged time: seconds from the spreadsheet's day zero (30.12.1899), and
// the text a user reads.
struct LogTime {
  std::int64_t seconds = 0;
  std::string text;
};

// A cell's time: a date and time as the spreadsheet keeps it (days from day
// zero), or a text "01.03.2026 7:05[:09]", "2026-03-01[ T]07:05[:09]",
// "7:05[:09]" (hours 0 ... 24); nothing for anything else.
std::optional<LogTime> ReadLogTime(const CellValue& value, const std::string& text);

}  // namespace hydro
