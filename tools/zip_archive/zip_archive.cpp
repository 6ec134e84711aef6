/*
 * Writes a ZIP package in one pass. Each entry's local header and data go straight into out, while
 * its central-directory record is built in a separate string. That string is then appended,
 * followed by the end record that points to it. Flags, time, date and extra fields are all zero,
 * so the bytes depend only on the entries.
 */
#include "zip_archive/zip_archive.h"

namespace hydro::zip {
namespace {

// Little-endian, low byte first: v = 0x1234 gives the bytes 0x34, 0x12.
void Put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kDirectoryHeader = 0x02014b50;
constexpr std::uint32_t kEndRecord = 0x06054b50;
constexpr unsigned kVersion = 20;  // 2.0: deflate

}  // namespace

std::string Archive(const std::vector<Entry>& entries) {
  std::string out;
  std::string directory;
  for (const Entry& e : entries) {
    // The local header's offset is taken before anything is written, so the directory record can
    // point back to it.
    const auto at = static_cast<std::uint32_t>(out.size());
    // Both headers share this tail from flags to the extra-field length, so they always agree. The
    // packed size is data.size(), while the unpacked size is e.size exactly as given.
    auto head = [&](std::string& h) {
      Put16(h, 0);  // flags
      Put16(h, e.method);
      Put32(h, 0);  // time and date
      Put32(h, e.crc);
      Put32(h, static_cast<std::uint32_t>(e.data.size()));
      Put32(h, e.size);
      Put16(h, static_cast<unsigned>(e.name.size()));
      Put16(h, 0);  // extra field
    };
    Put32(out, kLocalHeader);
    Put16(out, kVersion);
    head(out);
    out += e.name + e.data;
    Put32(directory, kDirectoryHeader);
    Put16(directory, kVersion);
    // These are the "made by" and "needed to extract" versions, both 2.0.
    Put16(directory, kVersion);
    head(directory);
    Put16(directory, 0);  // comment
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    Put32(directory, 0);  // external attributes
    Put32(directory, at);
    directory += e.name;
  }
  // The directory starts right after the last member's data, and the end record gives this offset.
  const auto directoryAt = static_cast<std::uint32_t>(out.size());
  out += directory;
  Put32(out, kEndRecord);
  Put32(out, 0);  // disk numbers
  // The count on this disk and the total count are the same, since everything is on a single disk.
  Put16(out, static_cast<unsigned>(entries.size()));
  Put16(out, static_cast<unsigned>(entries.size()));
  Put32(out, static_cast<std::uint32_t>(directory.size()));
  Put32(out, directoryAt);
  Put16(out, 0);  // comment
  return out;
}

}  // namespace hydro::zip
