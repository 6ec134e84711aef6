/*
 * Builds a HeadFamily from a workbook's sheets, one sheet per head. Each sheet's name, less the
 * prefix, is parsed as the head; row 1 gives the power points and each further row the flows of
 * one unit at those points, an empty cell standing for no flow. Every sheet's power points are
 * compared with the first sheet's as it is read, and the first mismatch throws, naming both sheets
 * and the cell.
 */
#include "workbook/read/head_family_file.h"

#include <algorithm>
#include <cmath>

#include "tables/errors.h"
#include "tables/number_text.h"
#include "workbook/cell_address.h"
#include "workbook/read/sheet_reader.h"

namespace hydro {
namespace {

std::string Refusal(const std::string& fileName) {
  return "Семейство характеристик «" + fileName + "» не подходит";
}

// The head a sheet is named by.
double SheetHead(const NamedSheet& sheet, const std::string& fileName, std::string_view prefix) {
  std::string text = sheet.name.substr(prefix.size());
  const auto blank = [](unsigned char c) { return c == ' '; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
  // A point becomes a comma before parsing, so "85.5" and "85,5" give the same head.
  std::replace(text.begin(), text.end(), '.', ',');
  long double head = 0;
  // The head must be finite, above 0 and at most 1e6; an empty name, "abc" or "0" throws with
  // example names built from the prefix.
  if (text.empty() || !TryParseNumber(text, head) || !std::isfinite(head) || head <= 0 ||
      head > 1.0e6L)
    throw EWorkbookError(Refusal(fileName) + ": лист «" + sheet.name +
                         "»: имя листа должно быть напором в метрах, например «" +
                         std::string(prefix) + "85» или «" + std::string(prefix) + "85,5»");
  return static_cast<double>(head);
}

HeadSheet ReadSheet(const NamedSheet& named, const std::string& fileName, std::string_view prefix) {
  const SheetReader s(Refusal(fileName), named, 0);
  HeadSheet sheet;
  sheet.name = named.name.substr(prefix.size());
  sheet.head = SheetHead(named, fileName, prefix);
  // The point count is the sheet's width less trailing empty cells of row 1: with A1..C1 filled
  // and D1 empty in a four-column sheet, points is 3.
  int points = s.Cols();
  while (points > 0 && s.Empty(0, points - 1)) --points;
  if (points == 0) s.RefuseSheet("в строке 1 нет точек мощности");
  for (int j = 0; j < points; ++j)
    sheet.powerPoints.push_back(s.RequiredNumber(0, j, "мощность точки " + std::to_string(j + 1)));
  s.NothingBeyond(s.Rows(), points, "значение правее последней точки мощности");
  // Sheet row u + 1 holds unit u; each unit gets points optional flows, left empty where the cell
  // is empty.
  for (int u = 1; u < s.Rows(); ++u) {
    std::vector<std::optional<double>>& flows = sheet.flows.emplace_back(points);
    for (int j = 0; j < points; ++j)
      flows[j] = s.OptionalNumber(
          u, j, "расход агрегата " + std::to_string(u) + " в точке " + std::to_string(j + 1));
  }
  return sheet;
}

}  // namespace

HeadFamily HeadFamilyFromSheets(const std::vector<NamedSheet>& sheets, const std::string& fileName,
                                std::string_view prefix) {
  std::vector<HeadSheet> family;
  const std::string p(prefix);
  for (const NamedSheet& named : sheets) {
    // The first sheet is compared with itself and always passes.
    family.push_back(ReadSheet(named, fileName, prefix));
    // The same power points on every sheet, told at the cell that differs.
    const HeadSheet& first = family.front();
    const HeadSheet& sheet = family.back();
    // Walking to the longer length catches a sheet with fewer or more points: an index past one
    // sheet's end is told as the point missing there.
    const std::size_t points = std::max(first.powerPoints.size(), sheet.powerPoints.size());
    for (std::size_t j = 0; j < points; ++j) {
      const bool here = j < sheet.powerPoints.size();
      const bool there = j < first.powerPoints.size();
      if (here && there && sheet.powerPoints[j] == first.powerPoints[j]) continue;
      throw EWorkbookError(
          Refusal(fileName) + ": лист «" + p + sheet.name + "», ячейка " +
          CellName(0, static_cast<int>(j)) + ": " +
          (here ? "мощность " + NumberText(static_cast<long double>(sheet.powerPoints[j]))
                : std::string("точки нет")) +
          ", а на листе «" + p + first.name + "» — " +
          (there ? NumberText(static_cast<long double>(first.powerPoints[j]))
                 : std::string("её нет")) +
          "; точки мощности всех листов должны совпадать");
    }
  }
  return HeadFamily(std::move(family));
}

HeadFamily ReadHeadFamilyFile(const std::string& fileName, const ReaderLimits& limits) {
  return HeadFamilyFromSheets(ReadAllSheetsIsolated(fileName, limits), fileName);
}

}  // namespace hydro
