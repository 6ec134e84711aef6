#pragma once

// The workbook fuzz targets share one input layout: the first byte picks what
// the rest is (a whole file, or one part that is wrapped into a sound
// container), so that mutations reach the parsers behind the checksums.
#include <cstdint>
#include <string>
#include <string_view>

namespace hydro::fuzz {

enum class Part : std::uint8_t {
  kFile = 0,    // the whole file
  kSheet = 1,   // xl/worksheets/sheet1.xml, content.xml, or the BIFF Workbook stream
  kStyles = 2,  // xl/styles.xml or styles.xml
  kStrings = 3  // xl/sharedStrings.xml
};

// The file for a target's input: format is "xlsx", "ods" or "xls".
std::string FileFor(std::string_view format, std::string_view input);

// Reads the file as the load does and reads every value's text; any error but
// the workbook's own kinds escapes.
void ReadEveryValue(const std::string& path);

}  // namespace hydro::fuzz
