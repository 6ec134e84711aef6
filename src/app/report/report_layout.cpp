/*
 * Cuts a Report into pages in two passes. First every table is measured into a TableSetting:
 * column widths, and parts that fit the line. Progress is reported across the rows of all tables.
 * Then a Pager walks the title and the sections in order and gives each text line, table part and
 * chart a page and a starting line. The layout keeps references to the report's tables and charts,
 * so the report must outlive it. Settings are stored in the same block order in which the Pager
 * meets the tables, which is how each table finds its setting.
 */
#include "app/report/report_layout.h"

#include <algorithm>
#include <cmath>

#include "tables/errors.h"

namespace hydro {
namespace {

// The least width of a column, and how often a long table's measuring tells
// how far it is.
constexpr int kLeastColumn = 3;
// At rows 0, 512, 1024, … the measuring asks whether to go on.
constexpr std::size_t kRowsPerReport = 512;
// A section's title is not left at the foot of a page without a table's
// caption, headings and first rows after it.
constexpr int kLinesAfterSectionTitle = 4;

std::string Padded(const std::string& text, int width, bool left) {
  // Text wider than the column is returned whole. Row cuts a cell to width before padding it.
  const int room = width - TextWidth(text);
  if (room <= 0) return text;
  return left ? text + std::string(static_cast<std::size_t>(room), ' ')
              : std::string(static_cast<std::size_t>(room), ' ') + text;
}

std::string Centred(const std::string& text, int width) {
  // The odd space goes on the right: 3 characters of room give 1 space before and 2 after.
  const int room = std::max(width - TextWidth(text), 0);
  return std::string(static_cast<std::size_t>(room / 2), ' ') + text +
         std::string(static_cast<std::size_t>(room - room / 2), ' ');
}

// The first `width` characters of a text, the last of them "…" when it is cut.
std::string Cut(const std::string& text, int width) {
  // Keeps width − 1 characters and adds "…". Continuation bytes are skipped so that a UTF-8
  // character is never split. With width 5, the 10-character "Напряжение" becomes "Напр…".
  if (TextWidth(text) <= width) return text;
  std::size_t end = 0;
  for (int shown = 0; end < text.size() && shown < width - 1; ++shown) {
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  return text.substr(0, end) + "…";
}

}  // namespace

int ReportMetrics::Chars() const {
  // With the default metrics, floor(510.2 / 4.2) = 121 characters. The result is never below 20.
  return std::max(static_cast<int>(std::floor(width / charWidth)), 20);
}

int ReportMetrics::Lines() const {
  // With the default metrics, floor(756.9 / 8.6) = 88 lines, less 2 footer lines, gives 86. The
  // result is never below 12.
  return std::max(static_cast<int>(std::floor(height / lineHeight)) - kFooterLines, 12);
}

std::string PageNumberText(int page, int pages) {
  return "Стр. " + std::to_string(page) + " из " + std::to_string(pages);
}

int TextWidth(const std::string& text) {
  int n = 0;
  // Counts every byte except UTF-8 continuation bytes (10xxxxxx), so each Cyrillic letter counts
  // once although it takes two bytes.
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

std::vector<std::string> WrapWords(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    // Words are split at single spaces. Runs of spaces give empty words, and these are skipped.
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string word = text.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    // Width 10 wraps "Мощность P, кВт" into "Мощность" and "P, кВт", because 8 + 1 + 2 = 11 is
    // over 10.
    if (!line.empty() && TextWidth(line) + 1 + TextWidth(word) > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  // An empty text still gives one empty line, so every text takes at least one line.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

TableSetting::TableSetting(const ReportTable& table, int chars,
                           const std::function<bool(std::size_t)>& measured)
    : table_(table) {
  const int columns = static_cast<int>(table.headings.size());
  const int keys = std::clamp(table.keyColumns, 0, columns);
  widths_.assign(static_cast<std::size_t>(columns), kLeastColumn);
  // Wrapping at width 1 puts each heading word on its own line. A column is therefore at least as
  // wide as its longest heading word, and at least 3.
  for (int c = 0; c < columns; ++c)
    for (const std::string& word : WrapWords(table.headings[c], 1))
      widths_[c] = std::max(widths_[c], TextWidth(word));
  for (std::size_t r = 0; r < table.rows; ++r) {
    // Returning false here throws ECancelled, and the setting is never built.
    if (measured && r % kRowsPerReport == 0 && !measured(r))
      throw ECancelled("Составление отчёта прервано пользователем");
    for (int c = 0; c < columns; ++c) widths_[c] = std::max(widths_[c], TextWidth(Cell(r, c)));
  }
  // No column is wider than a part can hold beside the key columns.
  int keyWidth = 0;
  for (int c = 0; c < keys; ++c) keyWidth += widths_[c] + 1;
  // Each column is capped so that it fits beside the key columns. With 121 characters and one key
  // column of width 7 (keyWidth 8), no column is wider than 113.
  const int widest = std::max(chars - keyWidth, kLeastColumn);
  for (int& w : widths_) w = std::min(w, widest);

  std::vector<int> part;
  int used = keyWidth;
  for (int c = keys; c < columns; ++c) {
    // Columns are packed greedily. `used` already counts one separator after every earlier column,
    // so used + widths_[c] is the width of the line with this column added.
    if (!part.empty() && used + widths_[c] > chars) {
      parts_.push_back(part);
      part.clear();
      used = keyWidth;
    }
    part.push_back(c);
    used += widths_[c] + 1;
  }
  // A table with no columns beyond its keys still gets one part, which holds the key columns
  // alone.
  if (!part.empty() || parts_.empty()) parts_.push_back(part);
  for (std::vector<int>& p : parts_) {
    std::vector<int> all;
    // The key columns are put in front of every part, so each part shows them at its left.
    for (int c = 0; c < keys; ++c) all.push_back(c);
    all.insert(all.end(), p.begin(), p.end());
    p = all;
    std::vector<std::vector<std::string>> lines;
    for (const int c : p) lines.push_back(WrapWords(table.headings[c], widths_[c]));
    headings_.push_back(lines);
  }
}

std::string TableSetting::Cell(std::size_t row, int col) const {
  return table_.cell ? table_.cell(row, col) : std::string();
}

int TableSetting::HeadingLines(int part) const {
  std::size_t lines = 1;
  // Is at least 1, so a part whose headings are all empty still has a heading line.
  for (const auto& heading : headings_[part]) lines = std::max(lines, heading.size());
  return static_cast<int>(lines);
}

std::vector<std::string> TableSetting::Headings(int part) const {
  const int lines = HeadingLines(part);
  std::vector<std::string> out(static_cast<std::size_t>(lines));
  const std::vector<int>& columns = parts_[part];
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const auto& heading = headings_[part][i];
    // Headings stand on the line above the rows, the short ones lowest.
    const std::size_t skip = static_cast<std::size_t>(lines) - heading.size();
    for (std::size_t l = 0; l < out.size(); ++l) {
      if (i > 0) out[l] += ' ';
      // A single word wider than its capped column is cut with "…" here.
      out[l] += Centred(l >= skip ? Cut(heading[l - skip], widths_[columns[i]]) : std::string(),
                        widths_[columns[i]]);
    }
  }
  return out;
}

std::string TableSetting::Row(int part, std::size_t row) const {
  std::string line;
  for (const int c : parts_[part]) {
    if (!line.empty()) line += ' ';
    // Columns with no entry in leftAligned are right-aligned.
    const bool left = c < static_cast<int>(table_.leftAligned.size()) && table_.leftAligned[c];
    line += Padded(Cut(Cell(row, c), widths_[c]), widths_[c], left);
  }
  return line;
}

std::vector<int> TableSetting::Edges(int part) const {
  std::vector<int> edges;
  int at = 0;
  for (const int c : parts_[part]) {
    edges.push_back(at);
    // Each column takes its width plus one space. Widths 3 and 5 give edges 0, 4 and 9.
    at += widths_[c] + 1;
  }
  edges.push_back(at - 1);
  return edges;
}

namespace {

// Places the blocks page by page, line by line.
class Pager {
 public:
  Pager(ReportLayout& layout, const ReportMetrics& metrics)
      : layout_(layout), chars_(metrics.Chars()), lines_(metrics.Lines()), metrics_(metrics) {
    // Pages are never empty of a start: the first page exists before anything is placed.
    layout_.pages.emplace_back();
  }

  int Left() const { return lines_ - line_; }
  void NewPage() {
    layout_.pages.emplace_back();
    line_ = 0;
  }
  void NeedLines(int lines) {
    // A new page is started only when the current page already holds something. A block taller
    // than a page is therefore placed at the top of a fresh page rather than looping.
    if (line_ > 0 && Left() < lines) NewPage();
  }
  // Blank lines never start a page. They stop at the page's end, and the next block's NeedLines
  // moves on.
  void Skip(int lines) { line_ = std::min(line_ + lines, lines_); }

  void Text(ReportLineKind kind, const std::string& text, int lines = 1) {
    NeedLines(lines);
    layout_.pages.back().texts.push_back({line_, kind, text});
    line_ += lines;
  }

  void Title(const Report& report) {
    Text(ReportLineKind::Title, report.title, kReportTitleLines);
    for (const std::string& line : report.titleLines)
      for (const std::string& wrapped : WrapWords(line, chars_))
        Text(ReportLineKind::TitleLine, wrapped);
  }

  void Section(const ReportSection& section) {
    // A section begins with a blank line, except at the top of a page.
    if (line_ > 0) Skip(1);
    const int opening = kSectionTitleLines + Opening(section);
    // When the title and its opening do not fit on one page, only the title and 4 further lines
    // are kept together.
    NeedLines(opening <= lines_ ? opening : kSectionTitleLines + kLinesAfterSectionTitle);
    Text(ReportLineKind::SectionTitle, section.title, kSectionTitleLines);
    for (const ReportBlock& block : section.blocks) std::visit(*this, block);
  }

  // The lines a section's title is kept with: its leading text, and the
  // chart or the table's first row after it.
  int Opening(const ReportSection& section) const {
    // A section with leading text of 1 line and then a table gives 1 + 4 = 5 lines, and 2 + 5 = 7
    // with its title.
    int lines = 0;
    for (const ReportBlock& block : section.blocks) {
      if (const auto* text = std::get_if<ReportText>(&block)) {
        lines += static_cast<int>(WrapWords(text->text, chars_).size());
      } else if (const auto* chart = std::get_if<ReportChart>(&block)) {
        return lines + ChartLines(*chart);
      } else {
        return lines + kLinesAfterSectionTitle;
      }
    }
    // A section of text only is kept with its whole text, or with at least one line.
    return std::max(lines, 1);
  }

  int ChartLines(const ReportChart& chart) const {
    // The default operating chart takes ceil(0.643 × 510.2 / 8.6) = 39 lines, and the day plan
    // takes ceil(0.714 × 510.2 / 8.6) = 43. The height is capped at a full page.
    return std::clamp(
        static_cast<int>(std::ceil(chart.aspect * metrics_.width / metrics_.lineHeight)), 1,
        lines_);
  }

  void operator()(const ReportText& text) {
    for (const std::string& line : WrapWords(text.text, chars_)) Text(ReportLineKind::Text, line);
  }

  void operator()(const ReportTable& table) {
    // The tables placed so far count the settings already used. LayOutReport built settings in
    // this same order, so index finds this table's setting.
    const int index = static_cast<int>(layout_.tables.size());
    const TableSetting& setting = layout_.settings[static_cast<std::size_t>(index)];
    layout_.tables.push_back(&table);
    for (int part = 0; part < setting.Parts(); ++part) {
      // The heading lines are capped at a page less 2, so a caption, the headings and one row
      // always fit on a fresh page. Each pass of the loop below therefore places at least one row.
      const int headings = std::min(setting.HeadingLines(part), lines_ - 2);
      std::size_t first = 0;
      do {
        // Asks for room for the caption, the headings and the first row, so that headings never
        // stand alone at the foot of a page.
        NeedLines(1 + headings + (table.rows > 0 ? 1 : 0));
        std::string caption = table.title;
        if (setting.Parts() > 1)
          caption +=
              " — часть " + std::to_string(part + 1) + " из " + std::to_string(setting.Parts());
        // Pages after the first of a part are marked as a continuation. A table split in two parts
        // over several pages reads, for example, "… — часть 2 из 2 (продолжение)".
        if (first > 0) caption += " (продолжение)";
        Text(ReportLineKind::TableCaption, caption);
        const std::size_t rows =
            std::min(table.rows - first, static_cast<std::size_t>(std::max(Left() - headings, 0)));
        layout_.pages.back().tables.push_back({line_, index, part, first, rows});
        line_ += headings + static_cast<int>(rows);
        first += rows;
        if (first < table.rows) NewPage();
      } while (first < table.rows);
      // A blank line follows each part.
      Skip(1);
    }
  }

  void operator()(const ReportChart& chart) {
    const int lines = ChartLines(chart);
    // A chart is never split: it moves whole to a new page when the rest of the page is too short.
    NeedLines(lines);
    layout_.pages.back().charts.push_back({line_, lines, &chart});
    line_ += lines;
    Skip(1);
  }

 private:
  ReportLayout& layout_;
  int chars_;
  int lines_;
  const ReportMetrics& metrics_;
  int line_ = 0;
};

}  // namespace

ReportLayout LayOutReport(const Report& report, const ReportMetrics& metrics,
                          const std::function<bool(double)>& progress) {
  ReportLayout layout;
  // The tables are measured first, each told as a part of all their rows.
  std::size_t allRows = 0;
  for (const ReportSection& section : report.sections)
    for (const ReportBlock& block : section.blocks)
      if (const auto* table = std::get_if<ReportTable>(&block)) allRows += table->rows;
  std::size_t before = 0;
  for (const ReportSection& section : report.sections) {
    for (const ReportBlock& block : section.blocks) {
      const auto* table = std::get_if<ReportTable>(&block);
      if (!table) continue;
      // The callback is used only while the setting is being constructed, so reading `before` by
      // reference sees the rows of the earlier tables.
      layout.settings.emplace_back(*table, metrics.Chars(), [&](std::size_t done) {
        return !progress ||
               progress(allRows > 0 ? static_cast<double>(before + done) / allRows : 0.0);
      });
      before += table->rows;
    }
  }
  // The title and the sections are placed only after all the tables are measured, so a cancel
  // leaves no partly paged layout.
  Pager pager(layout, metrics);
  pager.Title(report);
  for (const ReportSection& section : report.sections) pager.Section(section);
  return layout;
}

}  // namespace hydro
