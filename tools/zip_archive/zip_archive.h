#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hydro::zip {

// One member of a package as it is written: what both its headers say, and
// the bytes after its local header. Nothing is checked, so that a caller can
// write a member whose headers lie.
struct Entry {
  std::string name;
  std::uint16_t method = 0;  // 0: stored, 8: deflate
  std::uint32_t crc = 0;
  std::uint32_t size = 0;  // the unpacked size
  std::string data;
};

// The package: each member's local header and data, the central directory,
// and the end record.
std::string Archive(const std::vector<Entry>& entries);

}  // namespace hydro::zip
