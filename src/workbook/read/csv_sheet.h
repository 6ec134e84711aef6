#pragma once

#include <string>
#include <string_view>

#include "workbook/sheet_values.h"
#include "workbook/workbook_limits.h"

namespace hydro {

// Reads a table of numbers kept as text with separated values, as spreadsheet
// programs export it: one row a line; the separator is ";" when a line holds
// one outside quotes, else a tab when one is there, else ","; a number's
// decimal mark is a comma or a point (inside quotes, or with ";" or a tab
// between the fields). A field is a number or empty, blanks around it and
// double quotes round it allowed. The rectangle reaches from the first field
// to the last field holding a number, as a worksheet's used range does.
// Throws EWorkbookError, naming the file, for a file that is missing,
// unreadable or no regular file, and naming the line and field for a field
// that is no number, or that lies beyond kMaxSheetRows x kMaxSheetCols.
// With keepTexts a field that is no number is kept as a text (a day profile's
// time labels and headings) and counts for the rectangle as a number does.
// `most` is the table's largest shape (a log's is longer than a load's).
SheetValues ReadCsvSheet(const std::string& fileName, bool keepTexts = false,
                         const SheetShape& most = {});

// The same from the text itself; fileName only names it in errors.
SheetValues ParseCsvSheet(std::string_view text, const std::string& fileName,
                          bool keepTexts = false, const SheetShape& most = {});

// Whether a file name ends in ".csv" (any letter case).
bool IsCsvName(std::string_view fileName);

}  // namespace hydro
