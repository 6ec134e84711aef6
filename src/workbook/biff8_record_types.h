#pragma once

#include <cstddef>
#include <cstdint>

namespace hydro::biff8 {

// Record types of an .xls workbook, written by the writer and looked for by
// the reader.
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

}  // namespace hydro::biff8
