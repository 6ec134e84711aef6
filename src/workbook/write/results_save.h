#pragma once

#include <string>

#include "tables/owner.h"
#include "tables/text_table.h"
#include "workbook/write/store_control.h"
#include "workbook/write/workbook_writer.h"

namespace hydro {

// The title over each stage table in a saved workbook, followed by n.
inline constexpr const char* kStageTitle = "Результаты пошаговых решений для n=";

// The workbook of the forward-pass results: the caption in B1, SG_1 from A2,
// then for k = 1 ... unitCount - 1 the title and the stage table STGk, one
// empty row between blocks. Throws EStageTableMissing when a stage table the
// unit count asks for does not exist. A `control`, when given, is told how many
// rows are taken and may stop the filling: StoreCancelled is thrown then.
WorkbookWriter ForwardResultsBook(const std::string& caption, const TextTable& SG_1,
                                  const Owner& owner, int unitCount,
                                  StoreControl* control = nullptr);

// The extent of the forward-results workbook before it is filled: its rows
// and columns, and how many of the rows are the stage tables' levels.
struct ResultsExtent {
  long long rows = 0;
  int cols = 0;
  long long levelRows = 0;
  int stages = 0;
};
ResultsExtent ForwardResultsExtent(const TextTable& SG_1, const Owner& owner, int unitCount);

// The workbook of a distribution: the power to distribute in A1:B1, SG_3 from A3.
WorkbookWriter DistributionBook(const std::string& powerText, const TextTable& SG_3,
                                StoreControl* control = nullptr);

}  // namespace hydro
