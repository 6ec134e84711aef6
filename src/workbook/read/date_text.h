#pragma once

#include <string>

namespace hydro {

// A date and time value as the spreadsheet component gives it as text, in the
// Russian regional format: "01.03.2023", "01.03.2023 7:05:09", or the time
// alone ("7:05:09") when the date is the spreadsheet's day zero, 30.12.1899.
std::string DateTimeText(int year, int month, int day, int hour, int minute, double second);

}  // namespace hydro
