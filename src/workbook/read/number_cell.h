#pragma once

#include <optional>
#include <string_view>

namespace hydro {

// The value of a number cell's text as a workbook stores it ("12.5",
// "-1.25E-3", blanks around it allowed), or nothing when the text is no
// decimal number or lies beyond the range of a double ("1e999", "0x10",
// "inf", "NaN", "abc", ""). A value too small for a double reads as 0.
std::optional<double> FiniteNumber(std::string_view text);

}  // namespace hydro
