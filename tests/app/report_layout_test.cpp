// The report cut into pages: every row of every table once, in order, under
// its headings on every page, no line past the page, the key columns in
// every part of a wide table; the headings' units.
#include "app/report/report_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "app/report/report_sections.h"
#include "tables/errors.h"

namespace hydro {
namespace {

// Each cell reads "row:column", so the text of a laid-out row shows which columns it holds. The
// long headings carry ", кВт" so that they wrap.
ReportTable NumberedTable(std::size_t rows, int columns, int keys) {
  ReportTable table;
  table.title = "Таблица";
  for (int c = 0; c < columns; ++c)
    table.headings.push_back("Столбец номер " + std::to_string(c) + ", кВт");
  table.rows = rows;
  // Cells of different widths, the widest deep down the table.
  table.cell = [](std::size_t r, int c) {
    // Row 977 gets nine more characters and becomes the widest row, deep in the table. The test
    // checks that this row also fits the page.
    return std::to_string(r) + ":" + std::to_string(c) + (r == 977 ? std::string(9, '9') : "");
  };
  table.keyColumns = keys;
  return table;
}

TEST(ReportLayout, EveryRowOnceInOrderUnderItsHeadingsWithinThePage) {
  struct Case {
    std::size_t rows;
    int columns;
    int keys;
  };
  const ReportMetrics metrics;  // A4
  // The cases are an empty table, a single cell, 1000 rows over several pages, 40 wide columns
  // with two key columns, and 12 columns with no key column.
  for (const Case& c :
       {Case{0, 3, 1}, Case{1, 1, 1}, Case{1000, 4, 1}, Case{2500, 40, 2}, Case{300, 12, 0}}) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows, " + std::to_string(c.columns) + " columns");
    Report report;
    report.title = "Отчёт";
    report.titleLines = {"строка"};
    report.sections.push_back(
        {"Раздел", {ReportText{"текст"}, NumberedTable(c.rows, c.columns, c.keys)}});
    const ReportLayout layout = LayOutReport(report, metrics);
    // The report holds one table, so it has one setting.
    ASSERT_EQ(layout.settings.size(), 1u);
    const TableSetting& setting = layout.settings[0];

    // The parts: the key columns in each, every other column in one.
    std::map<std::string, int> columnsSeen;
    for (int part = 0; part < setting.Parts(); ++part) {
      const std::vector<std::string> headings = setting.Headings(part);
      EXPECT_EQ(static_cast<int>(headings.size()), setting.HeadingLines(part));
      for (const std::string& line : headings) EXPECT_LE(TextWidth(line), metrics.Chars());
      if (c.rows > 0) {
        // Picks row 977 when the table is longer than that, and another row otherwise. For
        // example, 300 rows gives row 77 and 1 row gives row 0.
        EXPECT_LE(TextWidth(setting.Row(part, 977 % c.rows)), metrics.Chars());
      }
      if (c.rows > 977) {
        // Row 977 must appear in every part, because its key cells, at least, are printed in each
        // one.
        EXPECT_NE(setting.Row(part, 977).find("977:"), std::string::npos);
      }
      // Edges are the column starts plus the right boundary. In row 0, the first "0:" at or after
      // each start is that column's cell. For example, "0:5" counts column 5, and key columns are
      // tagged "k".
      const std::vector<int> edges = setting.Edges(part);
      EXPECT_LE(edges.back(), metrics.Chars());
      if (c.rows > 0) {
        const std::string row = setting.Row(part, 0);
        for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
          const std::size_t at = row.find("0:", static_cast<std::size_t>(edges[e]));
          ASSERT_NE(at, std::string::npos);
          const int col = std::stoi(row.substr(at + 2));
          ++columnsSeen[std::to_string(col) + (col < c.keys ? "k" : "")];
        }
      }
    }
    if (c.rows > 0) {
      for (int col = 0; col < c.columns; ++col)
        EXPECT_EQ(columnsSeen[std::to_string(col) + (col < c.keys ? "k" : "")],
                  col < c.keys ? setting.Parts() : 1)
            << "column " << col;
    }

    // The pieces of each part cover the rows in order; nothing runs off a page.
    std::vector<std::size_t> next(static_cast<std::size_t>(setting.Parts()), 0);
    std::vector<int> pieces(static_cast<std::size_t>(setting.Parts()), 0);
    for (const ReportPage& page : layout.pages) {
      for (const PlacedTable& t : page.tables) {
        // `next[part]` is the first row not yet placed. Each piece must start there, so the pieces
        // cover the rows in order with no gap or repeat.
        EXPECT_EQ(t.first, next[t.part]);
        next[t.part] += t.rows;
        ++pieces[t.part];
        // The headings repeat above each piece, so they count toward the page's lines.
        EXPECT_LE(t.line + setting.HeadingLines(t.part) + static_cast<int>(t.rows),
                  metrics.Lines());
        // An empty piece is allowed only for an empty table. That table still gets at least one
        // piece.
        EXPECT_TRUE(t.rows > 0 || c.rows == 0);
      }
      for (const PlacedText& text : page.texts) EXPECT_LT(text.line, metrics.Lines());
    }
    for (int part = 0; part < setting.Parts(); ++part) {
      EXPECT_EQ(next[part], c.rows) << "part " << part;
      EXPECT_GE(pieces[part], 1);
    }
  }
}

TEST(ReportLayout, ChartsAndSectionsStartAPageRatherThanBreakAtItsFoot) {
  const OperatingChart chart;
  Report report;
  report.title = "Отчёт";
  ReportSection first{"Первый", {}};
  for (int i = 0; i < 60; ++i) first.blocks.push_back(ReportText{"строка " + std::to_string(i)});
  first.blocks.push_back(
      ReportChart{ReportChartKind::OperatingChart, &chart, nullptr, nullptr, nullptr, 0.64});
  report.sections.push_back(first);
  report.sections.push_back({"Второй", {ReportText{"конец"}}});
  const ReportMetrics metrics;
  const ReportLayout layout = LayOutReport(report, metrics);
  ASSERT_GE(layout.pages.size(), 2u);
  // The chart did not fit under the 60 lines: it opens page 2, whole.
  ASSERT_EQ(layout.pages[1].charts.size(), 1u);
  EXPECT_EQ(layout.pages[1].charts[0].line, 0);
  EXPECT_LE(layout.pages[1].charts[0].lines, metrics.Lines());
  for (const ReportPage& page : layout.pages) {
    for (const PlacedText& text : page.texts) {
      if (text.kind == ReportLineKind::SectionTitle)
        EXPECT_LE(text.line + kSectionTitleLines + 4, metrics.Lines()) << text.text;
    }
  }
}

// The callback refuses on its fifth call. Exactly five calls show that measuring stops at that
// refusal, which LayOutReport turns into ECancelled.
TEST(ReportLayout, MeasuringStopsWhenTheUserCancels) {
  Report report;
  report.sections.push_back({"Раздел", {NumberedTable(100000, 3, 1)}});
  int told = 0;
  EXPECT_THROW(LayOutReport(report, {},
                            [&](double done) {
                              EXPECT_GE(done, 0);
                              EXPECT_LE(done, 1);
                              return ++told < 5;
                            }),
               ECancelled);
  EXPECT_EQ(told, 5);
}

TEST(ReportText, WordsWrapAndHeadingsCarryTheirUnits) {
  // Wrapped at 12 characters. A word longer than the width stays whole on its own line, and empty
  // text still gives one empty line.
  EXPECT_EQ(WrapWords("Расход при равной загрузке, м3/с", 12),
            (std::vector<std::string>{"Расход при", "равной", "загрузке,", "м3/с"}));
  EXPECT_EQ(WrapWords("", 5), std::vector<std::string>{""});
  EXPECT_EQ(WrapWords("длинноеслово x", 4), (std::vector<std::string>{"длинноеслово", "x"}));
  // Width counts characters, not UTF-8 bytes, so "м³/с" is 4.
  EXPECT_EQ(TextWidth("м³/с"), 4);
  EXPECT_EQ(PageNumberText(3, 12), "Стр. 3 из 12");
  const std::pair<const char*, const char*> headings[] = {
      {"Суммарная мощность", "Суммарная мощность, кВт"},
      {"Мощность агрегата 2", "Мощность агрегата 2, кВт"},
      {"Нагрузка агрегата 1", "Нагрузка агрегата 1, кВт"},
      {"Мощность", "Мощность, кВт"},
      {"Расход агрегата 1, м3/с", "Расход агрегата 1, м³/с"},
      {"Вода за сутки, м3", "Вода за сутки, м³"},
      {"КПД ГЭС, %", "КПД ГЭС, %"},
      {"Агрегатов в работе", "Агрегатов в работе"},
  };
  // Power and load headings without a unit get ", кВт", "м3" becomes "м³", and headings already in
  // percent or with no unit stay as given.
  for (const auto& [given, shown] : headings) EXPECT_EQ(ReportHeading(given), shown);
}

}  // namespace
}  // namespace hydro
