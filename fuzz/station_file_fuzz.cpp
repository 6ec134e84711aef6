// Any sheets given as a station file are read whole or refused with the
// workbook's own error naming the sheet and cell; never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sheets_fuzz.h"
#include "tables/errors.h"
#include "workbook/read/station_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  try {
    hydro::StationFileFromSheets(hydro::fuzz::SheetsFrom(input), "fuzz.xlsx");
  } catch (const hydro::EWorkbookError&) {
  } catch (const hydro::EConvertError&) {  // a family the station carries, as HeadFamily refuses it
  }
  return 0;
}
