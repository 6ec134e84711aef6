#pragma once

// The printable report of the station: what it says, without a page or a
// painter. report_sections.h fills it from the results, report_layout.h cuts
// it into pages, and the gui/ painter draws the pages into a PDF file or onto
// a printer.

#include <cstddef>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "compute/chart/heads_chart.h"
#include "compute/chart/operating_chart.h"
#include "compute/day/day_schedule.h"

namespace hydro {

// A line of running text (wrapped to the page's width when too long).
struct ReportText {
  std::string text;
};

// A table: its headings (units in each, kW, m³/s, m, %) and its cells, made
// row by row as the pages need them, so that a table of many thousand rows
// is never held as text all at once. A table wider than the page goes in
// parts, the first keyColumns columns repeated in every part; a table longer
// than the page goes on, its headings repeated on each.
struct ReportTable {
  std::string title;
  std::vector<std::string> headings;
  std::size_t rows = 0;
  std::function<std::string(std::size_t row, int col)> cell;
  int keyColumns = 1;
  std::vector<bool> leftAligned;  // by column; missing columns are right-aligned (numbers)
};

// A chart, drawn from the data it points to with the same drawing as the
// window's pictures. The data lives as long as the report.
enum class ReportChartKind { OperatingChart, HeadsChart, DayPlan };
struct ReportChart {
  ReportChartKind kind = ReportChartKind::OperatingChart;
  const OperatingChart* operatingChart = nullptr;
  const HeadsChart* headsChart = nullptr;
  const DayResult* dayResult = nullptr;
  const DayProfile* dayProfile = nullptr;
  double aspect = 0.64;  // height against width
};

using ReportBlock = std::variant<ReportText, ReportTable, ReportChart>;

struct ReportSection {
  std::string title;
  std::vector<ReportBlock> blocks;
};

struct Report {
  std::string title;
  std::vector<std::string> titleLines;  // the station file, the time, the version
  std::vector<ReportSection> sections;
};

}  // namespace hydro
