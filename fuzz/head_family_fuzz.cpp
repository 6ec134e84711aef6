// Any sheets given as a family of characteristics make a family or are
// refused as the family's load refuses them; never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sheets_fuzz.h"
#include "tables/errors.h"
#include "workbook/read/head_family_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  try {
    const hydro::HeadFamily family =
        hydro::HeadFamilyFromSheets(hydro::fuzz::SheetsFrom(input), "fuzz.xlsx");
    // Derive at a head between the sheets, as the window does.
    const double head = (family.Sheets().front().head + family.Sheets().back().head) / 2;
    for (int u = 1; u <= family.UnitCount(); ++u) family.FlowsAt(u, head);
  } catch (const hydro::EWorkbookError&) {
  } catch (const hydro::EConvertError&) {
  } catch (const hydro::ERangeError&) {
  }
  return 0;
}
