// Any text gives a number or the conversion error; never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tables/errors.h"
#include "tables/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  long double value = 0;
  const bool accepted = hydro::TryParseNumber(text, value);
  try {
    hydro::ParseNumber(text);
    if (!accepted) __builtin_trap();
  } catch (const hydro::EConvertError& e) {
    if (accepted) __builtin_trap();
    std::string expected = "'" + std::string(text) + "' is not a valid floating point value";
    expected.resize(std::string_view(expected.c_str()).size());  // what() ends at a NUL
    if (expected != e.what()) __builtin_trap();
  }
  if (accepted) {
    // A number read from any text writes a text that reads back to itself.
    const std::string general = hydro::NumberText(value);
    if (hydro::NumberText(hydro::ParseNumber(general)) != general) __builtin_trap();
    hydro::FixedText(value);
  }
  return 0;
}
