/*
 * Builds the net-head inputs from up to four named sheets of a station file. Each sheet is read
 * through a SheetReader, which reports a bad cell by its row and column. Row 0 of each sheet is a
 * header, so data starts at row index 1. The penstock sheet must be read before the loss sheet,
 * because each loss row is attached by name to a penstock already collected.
 */
#include "workbook/read/net_head_sheets.h"

#include <sstream>

#include "workbook/read/sheet_reader.h"
#include "workbook/station_layout.h"

namespace hydro {
namespace {

// Returns the first sheet whose name matches exactly, or null.
const NamedSheet* Find(const std::vector<NamedSheet>& sheets, const char* name) {
  for (const NamedSheet& sheet : sheets)
    if (sheet.name == name) return &sheet;
  return nullptr;
}

// Rows of (x, y) from row 2, columns `first` and `first + 1`; a blank row is skipped.
std::vector<std::pair<double, double>> Points(const SheetReader& s, int row, int first,
                                              const std::string& x, const std::string& y) {
  std::vector<std::pair<double, double>> points;
  points.push_back({s.RequiredNumber(row, first, x), s.RequiredNumber(row, first + 1, y)});
  return points;
}

// "1, 2" or "1 2" or a single number.
std::vector<int> UnitList(const SheetReader& s, int row, int col) {
  // Commas and semicolons become blanks, so "1, 2", "1;2" and "1 2" all give {1, 2}.
  std::string text = s.Text(row, col);
  for (char& c : text)
    if (c == ',' || c == ';') c = ' ';
  std::istringstream in(text);
  std::vector<int> units;
  std::string word;
  while (in >> word) {
    std::size_t used = 0;
    int u = 0;
    try {
      // stoi may stop early or throw, and a word counts only if it is read whole. So "1.5" (1 of 3
      // characters used) and "x" are refused, as is 0.
      u = std::stoi(word, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    if (used != word.size() || u < 1)
      s.Refuse(row, col, "агрегаты — «" + s.Text(row, col) + "», а нужны номера через запятую");
    units.push_back(u);
  }
  if (units.empty()) s.Refuse(row, col, "не указаны агрегаты водовода");
  return units;
}

}  // namespace

std::optional<NetHeadInputs> NetHeadFromSheets(const std::vector<NamedSheet>& sheets,
                                               const std::string& fileName) {
  const NamedSheet* upstream = Find(sheets, kUpstreamSheet);
  const NamedSheet* tailwater = Find(sheets, kTailwaterSheet);
  const NamedSheet* penstocks = Find(sheets, kPenstocksSheet);
  const NamedSheet* losses = Find(sheets, kPenstockLossSheet);
  // A file with none of the four sheets has no net-head inputs at all. Any one of them yields an
  // inputs value, with the missing parts left at their defaults.
  if (!upstream && !tailwater && !penstocks && !losses) return std::nullopt;
  NetHeadInputs inputs;
  if (upstream) {
    const SheetReader s(fileName, *upstream);
    s.NothingBeyond(2, 1, "лишнее значение: отметка верхнего бьефа одна, в ячейке A2");
    // An empty A2 leaves the upstream level unset rather than refused.
    if (!s.Empty(1, 0)) inputs.upstreamLevel = s.RequiredNumber(1, 0, "отметка верхнего бьефа");
  }
  if (tailwater) {
    const SheetReader s(fileName, *tailwater);
    s.NothingBeyond(s.Rows(), 2, "лишнее значение справа от столбца B");
    for (int r = 1; r < s.Rows(); ++r) {
      if (s.Empty(r, 0) && s.Empty(r, 1)) continue;
      for (const auto& point : Points(s, r, 0, "расход станции", "отметка нижнего бьефа"))
        inputs.tailwater.points.push_back(point);
    }
  }
  if (penstocks) {
    const SheetReader s(fileName, *penstocks);
    s.NothingBeyond(s.Rows(), 3, "лишнее значение справа от столбца C");
    for (int r = 1; r < s.Rows(); ++r) {
      if (s.Empty(r, 0) && s.Empty(r, 1) && s.Empty(r, 2)) continue;
      Penstock penstock;
      penstock.name = s.Text(r, 0);
      if (penstock.name.empty()) s.Refuse(r, 0, "не указано название водовода");
      // Each name is compared only with the rows already read, so of two equal names it is the
      // second that is refused.
      for (const Penstock& other : inputs.penstocks)
        if (other.name == penstock.name)
          s.Refuse(r, 0, "водовод «" + penstock.name + "» указан второй раз");
      penstock.units = UnitList(s, r, 1);
      // An empty coefficient cell gives 0.
      penstock.k = s.OptionalNumber(r, 2, "коэффициент потерь").value_or(0);
      inputs.penstocks.push_back(std::move(penstock));
    }
  }
  if (losses) {
    const SheetReader s(fileName, *losses);
    s.NothingBeyond(s.Rows(), 3, "лишнее значение справа от столбца C");
    for (int r = 1; r < s.Rows(); ++r) {
      if (s.Empty(r, 0) && s.Empty(r, 1) && s.Empty(r, 2)) continue;
      const std::string name = s.Text(r, 0);
      Penstock* penstock = nullptr;
      // Penstock names are unique by this point, so at most one matches. Several loss rows for one
      // penstock all add points to its one table.
      for (Penstock& p : inputs.penstocks)
        if (p.name == name) penstock = &p;
      if (!penstock)
        s.Refuse(r, 0, "водовода «" + name + "» нет на листе «" + kPenstocksSheet + "»");
      for (const auto& point : Points(s, r, 1, "расход водовода", "потеря напора"))
        penstock->lossTable.points.push_back(point);
    }
  }
  return inputs;
}

}  // namespace hydro
