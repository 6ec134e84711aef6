/*
 * Builds BIFF8 records little-endian in one growing buffer. Begin writes the type and a zero
 * length placeholder and remembers where the record starts. The value writers append to it, and
 * End patches the length from the bytes added since. Only one record can be open at a time, so
 * each Begin must be closed by End before the next one. Patch32 rewrites four bytes that were
 * already written.
 */
#include "workbook/write/biff8_records.h"

#include <cassert>
#include <cstring>

namespace hydro::biff8 {

void RecordWriter::Begin(std::uint16_t type) {
  start_ = bytes_.size();
  U16(type);
  U16(0);
}

void RecordWriter::End() {
  const std::size_t length = RecordLength();
  // Callers must keep data within kMaxRecordData by splitting it into CONTINUE records; this check
  // runs only in debug builds.
  assert(length <= kMaxRecordData);
  bytes_[start_ + 2] = static_cast<std::uint8_t>(length);
  bytes_[start_ + 3] = static_cast<std::uint8_t>(length >> 8);
}

void RecordWriter::Record(std::uint16_t type, std::initializer_list<std::uint8_t> data) {
  Begin(type);
  bytes_.insert(bytes_.end(), data);
  End();
}

void RecordWriter::U16(std::uint16_t v) {
  bytes_.push_back(static_cast<std::uint8_t>(v));
  bytes_.push_back(static_cast<std::uint8_t>(v >> 8));
}

void RecordWriter::U32(std::uint32_t v) {
  U16(static_cast<std::uint16_t>(v));
  U16(static_cast<std::uint16_t>(v >> 16));
}

void RecordWriter::F64(double v) {
  std::uint64_t bits;
  // memcpy copies the double's bits into an integer without breaking aliasing rules; writing the
  // low 32 bits first keeps the whole value little-endian.
  std::memcpy(&bits, &v, sizeof bits);
  U32(static_cast<std::uint32_t>(bits));
  U32(static_cast<std::uint32_t>(bits >> 32));
}

void RecordWriter::ShortString(std::u16string_view s) {
  U8(static_cast<std::uint8_t>(s.size()));
  U8(0x01);  // UTF-16 characters
  for (const char16_t c : s) U16(c);
}

void RecordWriter::Patch32(std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace hydro::biff8
