/*
 * Opens a zip package held in memory with orcus and returns one named member's bytes as a string,
 * or nullopt when the archive has no entry of that name; a package that cannot be loaded throws
 * from load.
 */
#include <cstdint>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include "workbook/package_cell_facts.h"

namespace hydro {

std::optional<std::string> ReadPackageMember(std::string_view package, std::string_view name) {
  orcus::zip_archive_stream_blob stream(reinterpret_cast<const std::uint8_t*>(package.data()),
                                        package.size());
  orcus::zip_archive archive(&stream);
  archive.load();
  std::vector<unsigned char> bytes;
  if (!archive.read_file_entry(name, bytes)) return std::nullopt;
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace hydro
