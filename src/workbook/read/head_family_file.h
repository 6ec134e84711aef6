#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "compute/station/head_family.h"
#include "workbook/read/isolated_reader.h"
#include "workbook/sheet_values.h"

namespace hydro {

// A family of characteristics as a workbook: one sheet a head, named by the
// head in metres ("85", "85,5" or "85.5"), in any order. Each sheet is laid
// out as the characteristics load reads a first sheet: row 1 the power points
// from A1, row u + 1 the flows of unit u (an empty cell: no flow at that
// point at that head).

// The family of a workbook's sheets. A sheet named otherwise than by a head,
// a power point missing or no number, a flow that is no number, or power
// points that differ from the first sheet's throws EWorkbookError naming the
// file, the sheet and the cell; fewer than two sheets, two sheets at one head
// or unit counts that differ throw as HeadFamily does.
// Every sheet's name starts with `prefix` (a station file's "Напор "), which
// the head and the family's sheet names leave out and the refusals keep.
HeadFamily HeadFamilyFromSheets(const std::vector<NamedSheet>& sheets, const std::string& fileName,
                                std::string_view prefix = {});

// Reads a family workbook (.xlsx, .xls or .ods) through the reader process
// (ReadAllSheetsIsolated) and makes its family.
HeadFamily ReadHeadFamilyFile(const std::string& fileName, const ReaderLimits& limits = {});

}  // namespace hydro
