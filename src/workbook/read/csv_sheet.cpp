/*
 * Turns a delimited text file into a SheetValues rectangle. ReadCsvSheet checks the path with stat
 * (existence, regular file, size cap) and reads it whole. ParseCsvSheet drops a UTF-8 byte order
 * mark, splits lines, picks one separator for the whole file, splits and trims each field, and
 * reads numbers with a comma or a point as the decimal mark. Cells are gathered first and written
 * only once the rectangle's size is known from the largest row and column holding a value.
 */
#include "workbook/read/csv_sheet.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "tables/errors.h"
#include "workbook/read/reader_errors.h"
#include "workbook/workbook_limits.h"

namespace hydro {
namespace {

// A file far beyond what the largest table takes is refused unread.
constexpr std::uintmax_t kMaxCsvBytes = 64u << 20;

std::string Quoted(const std::string& file) {
  return "«" + file + "»";
}

// Line and field are counted from 1 in messages.
std::string FieldPlace(const std::string& file, std::size_t line, std::size_t field) {
  return "В файле " + Quoted(file) + ", строка " + std::to_string(line) + ", поле " +
         std::to_string(field);
}

// A lone "\r", a lone "\n" and "\r\n" each end a line, "\r\n" counting once. The loop runs up to
// text.size() inclusive, so the text after the last break is a line too. Trailing blank lines are
// dropped, so "1;2\n\n" gives one line; blank lines in the middle stay and keep the row numbers.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
      lines.push_back(text.substr(start, i - start));
      if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  while (!lines.empty() && lines.back().find_first_not_of(" \t") == std::string_view::npos)
    lines.pop_back();
  return lines;
}

// Each quote flips the quoted state, so a doubled "" inside a quoted field flips twice and leaves
// it quoted.
bool HasOutsideQuotes(std::string_view line, char c) {
  bool quoted = false;
  for (char x : line) {
    if (x == '"') quoted = !quoted;
    if (x == c && !quoted) return true;
  }
  return false;
}

// ';' wins over a tab when any line holds it outside quotes, even if another line holds a tab; ','
// is the fallback, also for a file without lines.
char Separator(const std::vector<std::string_view>& lines) {
  for (char candidate : {';', '\t'})
    for (std::string_view line : lines)
      if (HasOutsideQuotes(line, candidate)) return candidate;
  return ',';
}

// The fields of a line; a field in double quotes may hold the separator, and
// "" inside them stands for one quote.
std::vector<std::string> Fields(std::string_view line, char separator) {
  // Starts with one empty field, so an empty line gives one empty field and "a;" gives two.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      // Inside quotes a doubled quote adds one quote; outside quotes "" opens and closes at once
      // and adds nothing.
      if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (c == separator && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

std::string_view Trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // Only spaces and tabs are stripped; an all-blank field becomes empty and is skipped by the
  // caller.
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// A number with a comma or a point as its decimal mark, or nothing.
bool ReadNumber(std::string_view field, double& value) {
  // One leading '+' is dropped, since from_chars takes none. Every comma becomes a point, so "1,5"
  // reads as 1.5, while "1,234.5" stops early and fails. The whole text must be used, and an
  // infinite or NaN result is refused.
  std::string text(field);
  if (!text.empty() && text[0] == '+') text.erase(0, 1);
  std::replace(text.begin(), text.end(), ',', '.');
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && std::isfinite(value);
}

}  // namespace

bool IsCsvName(std::string_view fileName) {
  // Compares the last four characters; OR with 0x20 folds ASCII capitals to lower case, so ".CSV"
  // and ".Csv" match.
  if (fileName.size() < 4) return false;
  const std::string_view end = fileName.substr(fileName.size() - 4);
  return end[0] == '.' && (end[1] | 0x20) == 'c' && (end[2] | 0x20) == 's' &&
         (end[3] | 0x20) == 'v';
}

SheetValues ParseCsvSheet(std::string_view text, const std::string& fileName, bool keepTexts,
                          const SheetShape& most) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // the UTF-8 mark
  const std::vector<std::string_view> lines = Lines(text);
  const char separator = Separator(lines);

  struct Number {
    int row;
    int col;
    double value;
    std::string text;  // a kept text; empty for a number
  };
  std::vector<Number> numbers;
  int rowCount = 0;
  int colCount = 0;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const std::vector<std::string> fields = Fields(lines[l], separator);
    for (std::size_t f = 0; f < fields.size(); ++f) {
      const std::string_view field = Trimmed(fields[f]);
      if (field.empty()) continue;
      double value = 0;
      const bool number = ReadNumber(field, value);
      // Without keepTexts the first field that is no number throws, before any size check.
      if (!number && !keepTexts)
        throw EWorkbookError(FieldPlace(fileName, l + 1, f + 1) + ": «" + std::string(field) +
                             "» — не число");
      // Only fields holding a value are checked, so blanks beyond the limit pass; the comparison
      // is done in size_t, before any cast to int.
      if (l + 1 > static_cast<std::size_t>(most.rows) ||
          f + 1 > static_cast<std::size_t>(most.cols))
        throw EWorkbookError(FieldPlace(fileName, l + 1, f + 1) +
                             ": таблица слишком велика, загружается не больше " +
                             std::to_string(most.rows) + " строк и " + std::to_string(most.cols) +
                             " полей в строке");
      const int row = static_cast<int>(l);
      const int col = static_cast<int>(f);
      // A number stores an empty text and a kept text its characters, which is how the loop below
      // tells them apart; a kept text is never empty here.
      numbers.push_back({row, col, value, number ? std::string() : std::string(field)});
      rowCount = std::max(rowCount, row + 1);
      colCount = std::max(colCount, col + 1);
    }
  }
  // With keepTexts a file of texts alone passes this check, since numbers holds the texts too.
  if (numbers.empty()) throw EWorkbookError("В файле " + Quoted(fileName) + " нет ни одного числа");
  SheetValues values(rowCount, colCount);
  for (const Number& n : numbers) {
    if (n.text.empty()) {
      values.SetNumber(n.row, n.col, n.value);
    } else {
      values.SetText(n.row, n.col, CellKind::kText, n.text);
    }
  }
  return values;
}

SheetValues ReadCsvSheet(const std::string& fileName, bool keepTexts, const SheetShape& most) {
  struct stat info;
  // ENOENT and ENOTDIR are reported as a missing file, any other stat failure as unreadable with
  // its errno.
  if (::stat(fileName.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) throw WorkbookNotFound(fileName);
    throw WorkbookUnreadable(fileName, errno);
  }
  if (S_ISDIR(info.st_mode)) throw WorkbookUnreadable(fileName, EISDIR);
  if (!S_ISREG(info.st_mode))
    throw EWorkbookError("Файл " + Quoted(fileName) + " не является обычным файлом");
  // The size is checked before opening, so an oversized file is never read.
  if (static_cast<std::uintmax_t>(info.st_size) > kMaxCsvBytes)
    throw EWorkbookError("Файл " + Quoted(fileName) + " слишком велик для таблицы характеристик");
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw WorkbookUnreadable(fileName, errno);
  std::ostringstream text;
  text << in.rdbuf();
  // Only a hard read error on the input is refused; an empty file yields empty text and ends in
  // the "no number" error.
  if (in.bad()) throw WorkbookUnreadable(fileName, errno);
  return ParseCsvSheet(text.str(), fileName, keepTexts, most);
}

}  // namespace hydro
