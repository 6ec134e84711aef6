#pragma once

#include <string>

#include "compute/chart/heads_chart.h"
#include "workbook/write/store_control.h"
#include "workbook/write/workbook_writer.h"

namespace hydro {

// The sheets of the operating chart over heads, one a quantity.
inline constexpr const char* kHeadsFlowSheet = "Расход";
inline constexpr const char* kHeadsRunningSheet = "Агрегатов в работе";
inline constexpr const char* kHeadsEfficiencySheet = "КПД";
// The corner cell: what runs down and what runs across.
inline constexpr const char* kHeadsCorner = "P \\ H, м";

// The chart over heads as a workbook: on each sheet the heads across row 1
// from B1, the levels' powers down column A from A2 (as SG_2 shows them), and
// the quantity at each: the least total flow (м3/с, as SG_3 shows a flow),
// the units running (a whole number), the efficiency (per cent, three
// decimals); kNoFigure where the level is not reached at that head.
// `corner` names what runs across (the chart over upstream levels: its own).
WorkbookWriter HeadsChartBook(const HeadsChart& chart, const char* corner = kHeadsCorner);

// Stores it, .xls or .xlsx by the name, as the results saves do.
StoreResult SaveHeadsChart(const HeadsChart& chart, const std::string& fileName,
                           StoreControl* control = nullptr);

}  // namespace hydro
