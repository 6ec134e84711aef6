#pragma once

// The station-file, family and day-profile targets take named sheets, as the
// reader process hands them over, in a text form that mutations keep whole:
//   sheets split by '\f'; a sheet's first line its name, then a line a row,
//   cells split by '\t'. A cell "#n" followed by a number is a number ("#n85,5"
//   or "#n1e300"), "#t" / "#f" a truth value, "#e" followed by text an error
//   value, an empty field an empty cell, anything else a text.
// The seeds come from the example workbooks (sheets_fuzz_seeds), so that the
// fuzzer starts from station files, families and days that open.
#include <string>
#include <string_view>
#include <vector>

#include "workbook/sheet_values.h"

namespace hydro::fuzz {

// The sheets of an input; rows and columns are bounded so that no input asks
// for more cells than a sheet the reader process hands over may have.
std::vector<NamedSheet> SheetsFrom(std::string_view input);

// The text form of sheets (the seeds).
std::string SheetsText(const std::vector<NamedSheet>& sheets);

}  // namespace hydro::fuzz
