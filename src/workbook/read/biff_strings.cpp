/*
 * Checks, before FreeXL reads them, that the text lengths written in BIFF records fit inside those
 * records. CheckRecordText handles one record whose text sits at a fixed offset chosen by
 * TextAtFor. CheckSharedStrings walks the SST and its CONTINUE records through Segments, which
 * keeps one cursor (segment index and offset) across the record pieces. Both throw DamagedWorkbook
 * with a fixed detail text when a length overruns its record.
 */
#include "workbook/read/biff_strings.h"

#include "workbook/read/reader_errors.h"

namespace hydro {
namespace {

constexpr std::uint8_t kHighByte = 0x01;  // two bytes a character
constexpr std::uint8_t kPhonetic = 0x04;
constexpr std::uint8_t kRichText = 0x08;

unsigned U16(const std::uint8_t* b) {
  return b[0] | (b[1] << 8);
}

// Where a text starts (its length field) and how wide that field is.
struct TextAt {
  std::size_t at;
  int lengthBytes;
  bool flags;  // a BIFF8 option byte follows the length
};

// FORMAT's length field grows to two bytes in BIFF8, and every option byte exists only in BIFF8.
// Any other record type returns false and goes unchecked.
bool TextAtFor(std::uint16_t type, bool biff8, TextAt& text) {
  switch (type) {
    case 0x041E:  // FORMAT
      text = {2, biff8 ? 2 : 1, biff8};
      return true;
    case 0x0031:  // FONT
      text = {14, 1, biff8};
      return true;
    case 0x0085:  // BOUNDSHEET
      text = {6, 1, biff8};
      return true;
    case 0x0204:  // LABEL
    case 0x00D6:  // RSTRING
      text = {6, 2, biff8};
      return true;
    default:
      return false;
  }
}

// Reads through the SST's records, a text's characters running on into the
// next one with a fresh option byte.
class Segments {
 public:
  Segments(const std::vector<BiffData>& segments, const std::string& fileName)
      : segments_(segments), fileName_(fileName) {}
  // Steps past fully read segments, so a zero-length CONTINUE record is passed over; true once
  // every segment is used up.
  bool AtEnd() {
    while (segment_ < segments_.size() && at_ == segments_[segment_].length) NextSegment();
    return segment_ >= segments_.size();
  }
  // Take never spans two records: all n bytes must lie in the current segment, or the workbook is
  // damaged.
  const std::uint8_t* Take(std::size_t n) {
    if (AtEnd() || segments_[segment_].length - at_ < n) Damaged();
    const std::uint8_t* p = segments_[segment_].data + at_;
    at_ += n;
    return p;
  }
  void Skip(std::size_t n) {  // bytes that may run over into the next record
    while (n > 0) {
      if (AtEnd()) Damaged();
      const std::size_t here = std::min(n, segments_[segment_].length - at_);
      at_ += here;
      n -= here;
    }
  }
  // When a record ends mid-text, the next record opens with its own option byte, whose 0x01 bit
  // sets the width of the remaining characters. E.g. 10 characters with 4 bytes left in a one-byte
  // record: 4 are read, then 6 continue two bytes wide if that byte has 0x01. A two-byte text with
  // one odd byte left gives here == 0 and is refused.
  void Characters(std::size_t count, bool wide) {
    while (count > 0) {
      if (segment_ >= segments_.size()) Damaged();
      if (at_ == segments_[segment_].length) {
        NextSegment();
        wide = *Take(1) & kHighByte;
        continue;
      }
      const std::size_t width = wide ? 2 : 1;
      const std::size_t here = std::min(count, (segments_[segment_].length - at_) / width);
      if (here == 0) Damaged();
      at_ += here * width;
      count -= here;
    }
  }
  [[noreturn]] void Damaged() {
    throw DamagedWorkbook(fileName_, "текст в таблице строк длиннее записи");
  }

 private:
  void NextSegment() {
    ++segment_;
    at_ = 0;
  }
  const std::vector<BiffData>& segments_;
  const std::string& fileName_;
  std::size_t segment_ = 0;
  std::size_t at_ = 0;
};

}  // namespace

void CheckRecordText(std::uint16_t type, BiffData record, bool biff8, const std::string& fileName) {
  TextAt text;
  if (!TextAtFor(type, biff8, text)) return;
  std::size_t at = text.at;
  auto damaged = [&] { return DamagedWorkbook(fileName, "текст записи BIFF длиннее записи"); };
  // The length field and the option byte must both lie inside the record before they are read,
  // which also keeps record.length - at below from wrapping.
  if (at + text.lengthBytes + (text.flags ? 1 : 0) > record.length) throw damaged();
  const std::size_t count = text.lengthBytes == 2 ? U16(record.data + at) : record.data[at];
  at += text.lengthBytes;
  std::size_t width = 1;
  if (text.flags) width = (record.data[at++] & kHighByte) ? 2 : 1;
  // E.g. a 40-byte LABEL in BIFF8: at reaches 9 after the length and option byte, leaving 31
  // bytes, so 16 two-byte characters (32 bytes) throw.
  if (count * width > record.length - at) throw damaged();
}

void CheckSharedStrings(const std::vector<BiffData>& segments, const std::string& fileName) {
  Segments s(segments, fileName);
  s.Take(4);  // the count of uses
  const std::uint8_t* unique = s.Take(4);
  // The second 32-bit field, little-endian, is the count of distinct strings.
  const std::uint32_t count = unique[0] | (unique[1] << 8) | (unique[2] << 16) |
                              (static_cast<std::uint32_t>(unique[3]) << 24);
  for (std::uint32_t i = 0; i < count; ++i) {
    // Records running out before count strings is accepted, not treated as damage.
    if (s.AtEnd()) return;  // FreeXL reads no more than there is
    const std::uint8_t* head = s.Take(3);
    const std::size_t characters = U16(head);
    const std::uint8_t flags = head[2];
    const std::size_t runs = (flags & kRichText) ? U16(s.Take(2)) : 0;
    std::size_t phonetic = 0;
    if (flags & kPhonetic) {
      const std::uint8_t* p = s.Take(4);
      phonetic = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::size_t>(p[3]) << 24);
    }
    s.Characters(characters, flags & kHighByte);
    // Rich-text runs take 4 bytes each and the phonetic block its given size; unlike the header
    // fields read with Take, both may cross into the next record.
    s.Skip(runs * 4 + phonetic);
  }
}

}  // namespace hydro
