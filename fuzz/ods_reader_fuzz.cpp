// Any bytes given as a workbook are read or refused with the workbook's own
// error; never a crash, a hang or a bomb.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_files.h"
#include "workbook_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const hydro::fuzz::TemporaryFile file(hydro::fuzz::FileFor("ods", input));
  hydro::fuzz::ReadEveryValue(file.Path());
  return 0;
}
