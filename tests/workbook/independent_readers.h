#pragma once

#include <map>
#include <string>
#include <utility>

namespace hydro::testing {

// A cell as a reader other than ours sees it.
struct StoredCell {
  char kind;  // 'n' number, 's' text, 'b' truth value
  double number = 0;
  std::string text;
  bool operator==(const StoredCell&) const = default;
};
StoredCell Num(double v);
StoredCell Str(std::string s);

// Non-empty cells of the first sheet, keyed (row, col).
using StoredCells = std::map<std::pair<int, int>, StoredCell>;

// Through orcus's own spreadsheet document.
StoredCells ReadBackXlsx(const std::string& path);
// Through FreeXL.
StoredCells ReadBackXls(const std::string& path);
// The one of the two that the name's ending asks for (".xls": FreeXL).
StoredCells ReadBackByName(const std::string& path);

std::ostream& operator<<(std::ostream& os, const StoredCell& c);

}  // namespace hydro::testing
