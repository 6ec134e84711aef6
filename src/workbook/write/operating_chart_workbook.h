#pragma once

#include <string>
#include <vector>

#include "compute/operating_chart.h"
#include "workbook/write/workbook_writer.h"

namespace hydro {

// The text of a figure that does not exist at a level.
inline constexpr const char* kNoFigure = "—";

// The headings of the operating chart's columns: the total power, each unit's
// load and flow, the total flow, the station's efficiency, the equal-loading
// flow and the water saved against it.
std::vector<std::string> OperatingChartHeadings(int units);

// One level's row under those headings, as texts: the level as SG_2 shows it,
// loads and flows as SG_3 shows them (NumberText), the other figures with
// three decimals (FixedText), kNoFigure where there is none.
std::vector<std::string> OperatingChartRow(const OperatingChart& chart, std::size_t level);

// Stores the operating chart as a workbook of one worksheet: the headings in
// its first row, one row a level below, number texts as numbers. .xls or .xlsx by the
// name, as the results saves do.
StoreResult SaveOperatingChart(const OperatingChart& chart, const std::string& fileName);

}  // namespace hydro
