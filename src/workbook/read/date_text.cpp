/*
 * Formats a spreadsheet date and time as day.month.year text, adding the time only when it is not
 * midnight.
 */
#include "workbook/read/date_text.h"

#include <cstdio>

namespace hydro {

std::string DateTimeText(int year, int month, int day, int hour, int minute, double second) {
  // Seconds are cut, not rounded: 59.9 prints as 59.
  const int wholeSecond = static_cast<int>(second);
  const bool hasTime = hour != 0 || minute != 0 || wholeSecond != 0;
  const bool dayZero = year == 1899 && month == 12 && day == 30;
  char text[64];
  // Only a time on day zero drops the date; midnight on day zero prints "30.12.1899".
  if (dayZero && hasTime) {
    std::snprintf(text, sizeof text, "%d:%02d:%02d", hour, minute, wholeSecond);
  } else if (hasTime) {
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %d:%02d:%02d", day, month, year, hour, minute,
                  wholeSecond);
  } else {
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", day, month, year);
  }
  return text;
}

}  // namespace hydro
