#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hydro {

// What a package may unpack to: far more than any characteristics workbook
// needs, far less than a zip bomb claims.
inline constexpr std::uint64_t kMaxPartBytes = 64u << 20;
inline constexpr std::uint64_t kMaxPackageBytes = 128u << 20;
inline constexpr int kMaxPackageEntries = 4096;

// A zip package (.xlsx, .ods) checked entry by entry before any library reads
// it: the central directory and every local header agree, every entry is
// stored or deflated, unpacks to exactly the size its headers give, within
// kMaxPartBytes (and all of them within kMaxPackageBytes), and to the bytes
// its CRC-32 gives. Inflating stops at the size the headers promise, so a bomb
// costs neither time nor memory. Throws EWorkbookError naming fileName.
class ZipPackage {
 public:
  ZipPackage(std::string_view bytes, const std::string& fileName);

  // The unpacked bytes of a member, or nothing when there is none of that name.
  std::optional<std::string> Member(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  std::vector<std::string> Names() const;

 private:
  struct Entry {
    std::string name;
    std::uint16_t method;
    std::uint32_t crc;
    std::uint64_t packedSize;
    std::uint64_t size;
    std::uint64_t dataAt;
  };
  const Entry* Find(std::string_view name) const;
  // Unpacks an entry into out (when given), checking its size and CRC-32.
  void Unpack(const Entry& e, std::string* out) const;

  std::string_view bytes_;
  std::string fileName_;
  std::vector<Entry> entries_;
};

// A zip file starts with a local header.
bool IsZip(std::string_view bytes);

}  // namespace hydro
