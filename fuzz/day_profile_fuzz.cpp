// Any day profile, a .csv file (an input starting with "CSV\n") or a
// workbook's sheets, is read or refused with the workbook's own error; never
// a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_files.h"
#include "sheets_fuzz.h"
#include "tables/errors.h"
#include "workbook/read/day_profile_file.h"
#include "workbook/read/station_file.h"
#include "workbook/station_layout.h"

namespace {

// What ReadDayProfile does with a workbook's sheets, without the reader process.
void ReadSheets(std::string_view input) {
  const std::vector<hydro::NamedSheet> sheets = hydro::fuzz::SheetsFrom(input);
  if (sheets.empty()) return;
  for (const hydro::NamedSheet& sheet : sheets)
    if (sheet.name == hydro::kDaySheet) {
      hydro::StationFileFromSheets(sheets, "fuzz.xlsx");
      return;
    }
  hydro::DayProfileFromSheet(sheets.front(), "fuzz.xlsx");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  constexpr std::string_view kCsv = "CSV\n";
  try {
    if (input.starts_with(kCsv)) {
      input.remove_prefix(kCsv.size());
      const hydro::fuzz::TemporaryFile file(input, ".csv");
      hydro::ReadDayProfile(file.Path());
    } else {
      ReadSheets(input);
    }
  } catch (const hydro::EWorkbookError&) {
  } catch (const hydro::EConvertError&) {
  }
  return 0;
}
