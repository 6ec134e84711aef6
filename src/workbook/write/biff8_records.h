#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace hydro::biff8 {

// Record types written and read.
enum RecordType : std::uint16_t {
  kEof = 0x000A,
  kFormula = 0x0006,
  kContinue = 0x003C,
  kWindow1 = 0x003D,
  kFont = 0x0031,
  kCodePage = 0x0042,
  kBoundSheet = 0x0085,
  kXf = 0x00E0,
  kSst = 0x00FC,
  kLabelSst = 0x00FD,
  kExtSst = 0x00FF,
  kDimensions = 0x0200,
  kNumber = 0x0203,
  kBoolErr = 0x0205,
  kRow = 0x0208,
  kWindow2 = 0x023E,
  kStyle = 0x0293,
  kBof = 0x0809,
};

// No record carries more data than this.
inline constexpr std::size_t kMaxRecordData = 8224;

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
