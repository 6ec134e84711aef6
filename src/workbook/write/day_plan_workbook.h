#pragma once

#include <string>
#include <vector>

#include "compute/day/day_schedule.h"
#include "workbook/write/store_control.h"
#include "workbook/write/workbook_writer.h"

namespace hydro {

// The plan of a day as a table, the same in the window, the batch tool and
// the workbook: a row an interval with its number, its time label, the power
// planned, each unit's load and flow, the units running and the total flow.
std::vector<std::string> DayPlanHeadings(int units);
inline int DayPlanColumns(int units) {
  return 3 + 2 * units + 2;
}
// One cell of interval t's row under those headings, as text: loads and flows
// as the distribution shows them (NumberText), a stopped unit's load and flow 0.
std::string DayPlanCell(const DayResult& result, const DayProfile& profile, int t, int col);

// The day's figures beside the plan: a row a way of running the day, the plan
// first, then the hour-by-hour optimum, all units equally loaded and the
// fewest units equally loaded (those there are), with the water of the flows
// and of the starts (m3), the starts, and the water the plan saves against
// each (m3 and per cent).
struct DayWayRow {
  std::string name;
  std::optional<DayPlan> plan;  // nothing: the day cannot be run that way
  bool isPlan = false;          // the plan itself: nothing saved against it
};
std::vector<DayWayRow> DayWays(const DayResult& result);
std::vector<std::string> DaySummaryHeadings();
std::vector<std::string> DaySummaryRow(const DayResult& result, const DayWayRow& way);

// Lines of text that tell the plan's water, starts and accuracy: "точный"
// where the plan is exact, else the lower bound and the gap (per cent of the
// plan's water); then what rounding
// to the levels changed, an interval a line.
std::vector<std::string> DayNotes(const DayResult& result, const DayProfile& profile);

// Whole cubic metres, as the summary shows water.
std::string WaterText(double m3);

// Stores the plan as a workbook of two sheets: "План" (DayPlanHeadings and a
// row an interval) and "Итоги" (the summary with the comparisons, then the
// notes). .xls or .xlsx by the name, as the results saves do.
StoreResult SaveDayPlan(const DayResult& result, const DayProfile& profile,
                        const std::string& fileName, StoreControl* control = nullptr);

}  // namespace hydro
