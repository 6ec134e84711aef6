/*
 * Converts between 0-based row and column numbers and A1 names, using letters as base 26 without a
 * zero digit.
 */
#include "workbook/cell_address.h"

#include <algorithm>
#include <cctype>

namespace hydro {

std::string CellName(int row, int col) {
  std::string letters;
  // For col 27, c is 28: (28 - 1) % 26 gives 'B', then c becomes 1, which gives 'A', so the
  // letters are "AB".
  for (int c = col + 1; c > 0; c = (c - 1) / 26)
    letters.insert(letters.begin(), char('A' + (c - 1) % 26));
  return letters + std::to_string(row + 1);
}

bool ParseCellAddress(std::string_view a, int& row, int& col) {
  constexpr long kCap = 1L << 24;  // far beyond any sheet, short of overflow
  std::size_t i = 0;
  long c = 0;
  long r = 0;
  if (i < a.size() && a[i] == '$') ++i;
  for (; i < a.size() && std::isalpha(static_cast<unsigned char>(a[i])); ++i)
    c = std::min(c * 26 + (std::toupper(static_cast<unsigned char>(a[i])) - 'A' + 1), kCap);
  if (i < a.size() && a[i] == '$') ++i;
  for (; i < a.size() && std::isdigit(static_cast<unsigned char>(a[i])); ++i)
    r = std::min(r * 10 + (a[i] - '0'), kCap);
  // Leftover characters, missing letters or a row number of 0 all reject the address.
  if (i != a.size() || c == 0 || r == 0) return false;
  row = static_cast<int>(r - 1);
  col = static_cast<int>(c - 1);
  return true;
}

}  // namespace hydro
