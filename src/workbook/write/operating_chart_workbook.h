#pragma once

#include <optional>
#include <string>
#include <vector>

#include "compute/chart/operating_chart.h"
#include "workbook/write/store_control.h"
#include "workbook/write/workbook_writer.h"

namespace hydro {

// The text of a figure that does not exist at a level.
inline constexpr const char* kNoFigure = "—";

// The columns of the operating chart, the same in the window's table and in
// the workbook: the total power, each unit's load and flow, then the
// station's figures (OperatingChartColumn), in this order.
enum class OperatingChartColumn {
  TotalFlow,
  Efficiency,
  AllUnitsFlow,     // all units equally loaded
  AllUnitsSaved,    // the water saved against it, м3/с
  AllUnitsPercent,  // and in per cent
  Running,          // units the distribution runs
  FewestUnits,      // the fewest units equally loaded: how many
  FewestFlow,
  FewestSaved,
  FewestPercent,
};
inline constexpr int kStationColumns = 10;

// The number of columns for a station of `units` units.
inline int OperatingChartColumns(int units) {
  return 1 + 2 * units + kStationColumns;
}

// The headings of the operating chart's columns.
std::vector<std::string> OperatingChartHeadings(int units);

// One cell of a level's row under those headings, as text: the level as SG_2
// shows it, loads and flows as SG_3 shows them (NumberText), counts as whole
// numbers, the other figures with three decimals (FixedText), kNoFigure where
// there is none. A table on screen makes the cells of the rows it shows.
std::string OperatingChartCell(const OperatingChart& chart, std::size_t level, int col);

// The whole row.
std::vector<std::string> OperatingChartRow(const OperatingChart& chart, std::size_t level);

// Stores the operating chart as a workbook of one worksheet: the headings in
// its first row, one row a level below, number texts as numbers. .xls or .xlsx by the
// name, as the results saves do. A `control`, when given, runs the store and
// may stop it, as for the results saves.
StoreResult SaveOperatingChart(const OperatingChart& chart, const std::string& fileName,
                               StoreControl* control = nullptr);

}  // namespace hydro
