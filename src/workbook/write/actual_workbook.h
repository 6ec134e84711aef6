#pragma once

#include <string>
#include <utility>
#include <vector>

#include "compute/actual/actual_analysis.h"
#include "workbook/write/store_control.h"
#include "workbook/write/workbook_writer.h"

namespace hydro {

// The analysis of a log as tables, the same in the window, the batch tool and
// the workbook: a row a record (its row in the log, time, total load, flow
// by the characteristics, measured flow, least flow, the difference, the
// units running in the log and at the least flow, and what kind of record).
std::vector<std::string> ActualRecordHeadings();
std::string ActualRecordCell(const ActualAnalysis& analysis, std::size_t record, int col);

// The period's figures: a caption and its value, a line each.
std::vector<std::pair<std::string, std::string>> ActualSummary(const ActualAnalysis& analysis);

// What went wrong in the log and where the water went, a line each: the
// gaps, the worst hours, the loads outside limits or in forbidden zones.
std::vector<std::string> ActualNotes(const ActualAnalysis& analysis);

// Stores the analysis as a workbook of two sheets: "Записи" (the records)
// and "Итоги" (the summary, then the notes). .xls or .xlsx by the name.
StoreResult SaveActualAnalysis(const ActualAnalysis& analysis, const std::string& fileName,
                               StoreControl* control = nullptr);

}  // namespace hydro
