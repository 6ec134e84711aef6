#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "workbook/biff8_record_types.h"

namespace hydro::biff8 {

// Little-endian record bytes. Begin() opens a record, End() fills in its length.
class RecordWriter {
 public:
  void Begin(std::uint16_t type);
  void End();
  void Record(std::uint16_t type, std::initializer_list<std::uint8_t> data);

  void U8(std::uint8_t v) { bytes_.push_back(v); }
  void U16(std::uint16_t v);
  void U32(std::uint32_t v);
  void F64(double v);
  // A short string: 1-byte length, flags, UTF-16 characters.
  void ShortString(std::u16string_view s);

  // Data bytes of the open record so far.
  std::size_t RecordLength() const { return bytes_.size() - start_ - 4; }
  std::size_t Position() const { return bytes_.size(); }
  void Patch32(std::size_t at, std::uint32_t v);
  std::vector<std::uint8_t>& Bytes() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t start_ = 0;
};

}  // namespace hydro::biff8
