/*
 * Turns a cell into a logged time: whole seconds from day zero, plus the text to show. A number
 * cell counts days and is split back into a calendar date by CivilDay. A text cell is matched
 * against a dotted day-first or ISO date, an optional clock time after it, or a clock time alone.
 * SerialDay and CivilDay are inverse day counts, and ValidDate uses their round trip.
 */
#include "workbook/read/log_time.h"

#include <cmath>
#include <cstdio>

#include "workbook/read/date_text.h"

namespace hydro {
namespace {

constexpr std::int64_t kDay = 86400;

// Days from 30.12.1899 to a date of the proleptic Gregorian calendar.
std::int64_t SerialDay(int year, int month, int day) {
  // The year is shifted to start in March, which puts the leap day last. SerialDay(1970, 1, 1)
  // traces to era 4 and doy 306 and returns 25569; SerialDay(1899, 12, 30) returns 0.
  const int y = year - (month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<std::int64_t>(era) * 146097 + doe - 719468 + 25569;
}

// The date of a day counted from 30.12.1899.
void CivilDay(std::int64_t serial, int& year, int& month, int& day) {
  const std::int64_t z = serial - 25569 + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

bool ValidDate(int year, int month, int day) {
  if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  int y = 0, m = 0, d = 0;
  CivilDay(SerialDay(year, month, day), y, m, d);
  return y == year && m == month && d == day;
}

// "H:MM" or "H:MM:SS" from `text` at `at`, to its end.
bool ClockTime(const std::string& text, std::size_t at, std::int64_t& seconds) {
  int hour = 0, minute = 0, second = 0, used = 0;
  const char* rest = text.c_str() + at;
  const bool withSeconds = std::sscanf(rest, "%2d:%2d:%2d%n", &hour, &minute, &second, &used) == 3;
  if (!withSeconds && std::sscanf(rest, "%2d:%2d%n", &hour, &minute, &used) != 2) return false;
  if (!withSeconds) second = 0;
  // The time must end the text, so "7:05x" is refused. 24 is accepted only as 24:00 or 24:00:00,
  // and "7:05" gives 25500 seconds.
  if (at + static_cast<std::size_t>(used) != text.size()) return false;
  if (minute > 59 || second > 59 || hour > 24 || (hour == 24 && (minute || second))) return false;
  seconds = hour * 3600 + minute * 60 + second;
  return true;
}

}  // namespace

std::optional<LogTime> ReadLogTime(const CellValue& value, const std::string& text) {
  if (value.kind == CellKind::kNumber) {
    if (!std::isfinite(value.number) || value.number < 0 || value.number > 2958466) return {};
    LogTime time;
    // Rounds to whole seconds: 1.5 gives 129600 seconds, which is day 1 (31.12.1899) at 12:00:00.
    time.seconds = std::llround(value.number * kDay);
    int year = 0, month = 0, day = 0;
    CivilDay(time.seconds / kDay, year, month, day);
    const std::int64_t s = time.seconds % kDay;
    time.text = DateTimeText(year, month, day, static_cast<int>(s / 3600),
                             static_cast<int>(s / 60 % 60), static_cast<double>(s % 60));
    return time;
  }
  if (value.kind != CellKind::kText || text.empty()) return {};
  int year = 0, month = 0, day = 0, used = 0;
  std::int64_t clock = 0;
  std::optional<std::int64_t> date;
  // The dotted day-first form is tried first. %n sets used only when all three fields match, so
  // used marks where the date ends.
  if (std::sscanf(text.c_str(), "%2d.%2d.%4d%n", &day, &month, &year, &used) == 3 ||
      std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &year, &month, &day, &used) == 3) {
    if (!ValidDate(year, month, day)) return {};
    date = SerialDay(year, month, day);
  }
  // A date alone means midnight; otherwise one blank or 'T' must separate it from a clock time.
  // Text with no date reads as a clock time on day zero.
  if (date && static_cast<std::size_t>(used) == text.size()) {
    clock = 0;
  } else if (date) {
    if (text[used] != ' ' && text[used] != 'T') return {};
    if (!ClockTime(text, used + 1, clock)) return {};
  } else if (!ClockTime(text, 0, clock)) {
    return {};
  }
  return LogTime{date.value_or(0) * kDay + clock, text};
}

}  // namespace hydro
