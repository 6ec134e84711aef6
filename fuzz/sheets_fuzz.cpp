/*
 * Turns fuzz input text into named sheets and turns sheets back into text. SheetsFrom splits the
 * input into sheets on form feed, rows on newline and cells on tab. PutCell gives each field its
 * kind from a '#' prefix. SheetsText writes the same form, so seeds made from workbooks can be
 * read by SheetsFrom.
 */
#include "sheets_fuzz.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "tables/number_text.h"

namespace hydro::fuzz {
namespace {

// A sheet whose rows times columns exceed this (1,048,576) is dropped whole.
constexpr int kMostCells = 1 << 20;

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // The loop runs to i == size so the last part is pushed: "a\t" gives "a" and "", and empty text
  // gives one empty part, so lines.front() below always exists.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == separator) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

void PutCell(SheetValues& values, int row, int col, std::string_view field) {
  if (field.empty()) return;
  // A lone "#" or an unknown letter such as "#x1" stays plain text. So does a "#n" whose rest does
  // not parse, or is not finite once narrowed to double.
  if (field.size() >= 2 && field[0] == '#') {
    const std::string_view rest = field.substr(2);
    switch (field[1]) {
      case 'n': {
        long double number = 0;
        if (TryParseNumber(rest, number) && std::isfinite(static_cast<double>(number))) {
          values.SetNumber(row, col, static_cast<double>(number));
          return;
        }
        break;
      }
      case 't':
        // Any text after "#t" or "#f" is ignored.
        return values.SetBoolean(row, col, true);
      case 'f':
        return values.SetBoolean(row, col, false);
      case 'e':
        return values.SetText(row, col, CellKind::kError, rest);
      default:
        break;
    }
  }
  values.SetText(row, col, CellKind::kText, field);
}

}  // namespace

std::vector<NamedSheet> SheetsFrom(std::string_view input) {
  std::vector<NamedSheet> sheets;
  for (const std::string_view sheetText : Split(input, '\f')) {
    std::vector<std::string_view> lines = Split(sheetText, '\n');
    NamedSheet sheet;
    sheet.name = std::string(lines.front());
    lines.erase(lines.begin());
    std::vector<std::vector<std::string_view>> rows;
    // Both counts start at one, so a sheet that has only a name line still gets a 1x1 grid.
    std::size_t cols = 1;
    for (const std::string_view line : lines) {
      rows.push_back(Split(line, '\t'));
      cols = std::max(cols, rows.back().size());
    }
    const std::size_t rowCount = std::max<std::size_t>(rows.size(), 1);
    // The size is checked before SheetValues is allocated, so a line of many tabs cannot ask for a
    // huge grid. Only this sheet is skipped; later sheets are still read.
    if (rowCount * cols > kMostCells) continue;  // beyond what a reader hands over
    sheet.values = SheetValues(static_cast<int>(rowCount), static_cast<int>(cols));
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        PutCell(sheet.values, static_cast<int>(r), static_cast<int>(c), rows[r][c]);
    sheets.push_back(std::move(sheet));
  }
  return sheets;
}

std::string SheetsText(const std::vector<NamedSheet>& sheets) {
  std::string text;
  for (const NamedSheet& sheet : sheets) {
    // Form feed goes between sheets, never before the first.
    if (!text.empty()) text += '\f';
    text += sheet.name;
    for (int r = 0; r < sheet.values.RowCount(); ++r) {
      text += '\n';
      for (int c = 0; c < sheet.values.ColCount(); ++c) {
        if (c > 0) text += '\t';
        const CellValue v = sheet.values.At(r, c);
        switch (v.kind) {
          case CellKind::kEmpty:
            break;
          case CellKind::kNumber:
            // Written through NumberText behind "#n", the form that PutCell parses back into a
            // number cell.
            text += "#n" + NumberText(static_cast<long double>(v.number));
            break;
          case CellKind::kBoolean:
            text += v.number != 0 ? "#t" : "#f";
            break;
          case CellKind::kError:
            text += "#e" + std::string(v.text);
            break;
          case CellKind::kText:
          // kOther has no marker of its own, so it reads back as kText.
          case CellKind::kOther:
            text += v.text;
            break;
        }
      }
    }
  }
  return text;
}

}  // namespace hydro::fuzz
