#pragma once

// The report cut into pages, in lines and characters: every block of text,
// every part of a table (its headings repeated) and every chart gets a page
// and a line on it, so that the pages can be numbered before any is drawn.
// Tables are set in a font of fixed width, a row a line of text, which the
// painter draws as it is given.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/report/report.h"

namespace hydro {

// The page as the painter measures it, in points (1/72 inch), inside the
// margins: A4 with margins of 15 mm by default, the tables' font 7 pt.
struct ReportMetrics {
  double width = 510.2;
  double height = 756.9;
  double lineHeight = 8.6;  // a line of text or a table's row
  double charWidth = 4.2;   // a character of the tables' font

  // Characters a line holds, and lines a page holds above its footer.
  int Chars() const;
  int Lines() const;
};

// Lines that the blocks take beyond their text.
inline constexpr int kFooterLines = 2;  // the page number under the last line
inline constexpr int kReportTitleLines = 2;
inline constexpr int kSectionTitleLines = 2;

// "Стр. 3 из 12".
std::string PageNumberText(int page, int pages);

// How many characters a UTF-8 text shows.
int TextWidth(const std::string& text);

// The words of a text in lines of at most `width` characters (a longer word
// stands alone on its line).
std::vector<std::string> WrapWords(const std::string& text, int width);

enum class ReportLineKind { Title, TitleLine, SectionTitle, Text, TableCaption };

struct PlacedText {
  int line = 0;
  ReportLineKind kind = ReportLineKind::Text;
  std::string text;
};
// Rows first ... first + rows - 1 of part `part` of table `table`, its
// headings at `line` and its rows below them.
struct PlacedTable {
  int line = 0;
  int table = 0;
  int part = 0;
  std::size_t first = 0;
  std::size_t rows = 0;
};
struct PlacedChart {
  int line = 0;
  int lines = 0;
  const ReportChart* chart = nullptr;
};

struct ReportPage {
  std::vector<PlacedText> texts;
  std::vector<PlacedTable> tables;
  std::vector<PlacedChart> charts;
};

// A table set in characters: each column's width, and the columns of each
// part (the key columns first in every part).
class TableSetting {
 public:
  // Measures every cell; `measured(rowsDone)` is told now and then and stops
  // the measuring when it answers false (nothing is set then: ECancelled).
  TableSetting(const ReportTable& table, int chars,
               const std::function<bool(std::size_t)>& measured = {});

  int Parts() const { return static_cast<int>(parts_.size()); }
  // The headings' lines of a part, each heading wrapped within its column
  // and centred, and a row's line.
  int HeadingLines(int part) const;
  std::vector<std::string> Headings(int part) const;
  std::string Row(int part, std::size_t row) const;
  // Where each column of the part starts, in characters, and last where the
  // part ends: the rules between columns stand half a character before.
  std::vector<int> Edges(int part) const;

 private:
  std::string Cell(std::size_t row, int col) const;
  const ReportTable& table_;
  std::vector<int> widths_;
  std::vector<std::vector<int>> parts_;
  std::vector<std::vector<std::vector<std::string>>> headings_;  // [part][column] lines
};

struct ReportLayout {
  std::vector<const ReportTable*> tables;
  std::vector<TableSetting> settings;  // by table
  std::vector<ReportPage> pages;
};

// Lays the report out on pages of that size. `progress(part done, 0 ... 1)`
// is told as the tables are measured; where it answers false the layout
// stops with ECancelled.
ReportLayout LayOutReport(const Report& report, const ReportMetrics& metrics,
                          const std::function<bool(double)>& progress = {});

}  // namespace hydro
