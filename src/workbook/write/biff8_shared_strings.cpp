/*
 * Turns cell texts into the BIFF8 shared string table. CollectStrings gathers the distinct texts
 * in order of first use and, for each text cell in order, its index among them. WriteSst converts
 * those strings to UTF-16 and writes them into SST and CONTINUE records, followed by an EXTSST
 * index. The views in SharedStrings point into the cells' texts, so the cells must outlive the
 * result.
 */
#include "workbook/write/biff8_shared_strings.h"

#include <glib.h>

#include <algorithm>
#include <unordered_map>

#include "workbook/write/store_failure.h"

namespace hydro::biff8 {

std::u16string Utf16(std::string_view utf8) {
  glong length = 0;
  gunichar2* s =
      g_utf8_to_utf16(utf8.data(), static_cast<glong>(utf8.size()), nullptr, &length, nullptr);
  // g_utf8_to_utf16 returns null on invalid input, which becomes a StoreFailure rather than a
  // shortened string.
  if (!s) throw StoreFailure("текст ячейки не в кодировке UTF-8");
  // length counts UTF-16 code units, not bytes, so the buffer is copied whole into the u16string
  // and then freed.
  std::u16string out(reinterpret_cast<const char16_t*>(s), static_cast<std::size_t>(length));
  g_free(s);
  return out;
}

namespace {

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}

}  // namespace

namespace {

void Collect(const SheetCells& cells, SharedStrings& s,
             std::unordered_map<std::string_view, std::uint32_t>& index) {
  for (std::size_t i = 0; i < cells.Size(); ++i) {
    const SheetCell c = cells.At(i);
    // Number cells take no string, so ofTextCell gets one entry per text cell only.
    if (c.isNumber) continue;
    // try_emplace adds the next index only for a text not seen yet and otherwise finds the
    // existing one; e.g. texts "a", "b", "a" give unique {a, b} and ofTextCell {0, 1, 0}.
    const auto [it, added] = index.try_emplace(c.text, static_cast<std::uint32_t>(s.unique.size()));
    if (added) s.unique.push_back(c.text);
    s.ofTextCell.push_back(it->second);
  }
}

}  // namespace

SharedStrings CollectStrings(const SheetCells& cells) {
  SharedStrings s;
  std::unordered_map<std::string_view, std::uint32_t> index;
  Collect(cells, s, index);
  return s;
}

SharedStrings CollectStrings(const std::vector<NamedSheetCells>& sheets) {
  SharedStrings s;
  std::unordered_map<std::string_view, std::uint32_t> index;
  // One map over all the sheets stores a text that repeats across sheets only once.
  for (const NamedSheetCells& sheet : sheets) Collect(sheet.cells, s, index);
  return s;
}

// The shared string table: strings run on into CONTINUE records; a string's
// header is never split, and a continued character run starts with its flags
// byte. EXTSST points at every dsst-th string.
void WriteSst(RecordWriter& w, const SharedStrings& strings) {
  const auto count = static_cast<std::uint32_t>(strings.unique.size());
  // Strings per EXTSST bucket: at least 8, and more beyond 1024 strings so that there are at most
  // 128 buckets; e.g. 3000 strings give (3000+127)/128 = 24.
  const std::uint16_t dsst =
      static_cast<std::uint16_t>(std::max<std::uint32_t>(8, (count + 127) / 128));
  std::vector<std::pair<std::uint32_t, std::uint16_t>> buckets;
  w.Begin(kSst);
  w.U32(static_cast<std::uint32_t>(strings.ofTextCell.size()));
  w.U32(count);
  for (std::uint32_t k = 0; k < count; ++k) {
    const std::u16string s = Utf16(strings.unique[k]);
    // The 3-byte string header plus one 2-byte character must fit in the current record, so a
    // header is never split from its first character.
    if (w.RecordLength() + 3 + 2 > kMaxRecordData) {
      w.End();
      w.Begin(kContinue);
    }
    if (k % dsst == 0) {
      // Each bucket keeps the string's position in the writer's bytes and its offset within the
      // current record, counting the 4-byte record header.
      buckets.emplace_back(static_cast<std::uint32_t>(w.Position()),
                           static_cast<std::uint16_t>(w.RecordLength() + 4));
    }
    w.U16(static_cast<std::uint16_t>(s.size()));
    w.U8(0x01);
    std::size_t i = 0;
    while (true) {
      // Takes as many whole 2-byte characters as the record still has room for.
      std::size_t take = std::min((kMaxRecordData - w.RecordLength()) / 2, s.size() - i);
      // If the last character taken is a high surrogate and more characters follow, it is held
      // back so the surrogate pair stays together in the next record.
      if (take > 0 && i + take < s.size() && IsHighSurrogate(s[i + take - 1])) --take;
      for (std::size_t j = 0; j < take; ++j) w.U16(s[i + j]);
      i += take;
      if (i == s.size()) break;
      w.End();
      w.Begin(kContinue);
      // A continued run starts its new CONTINUE record with the flags byte again.
      w.U8(0x01);
    }
  }
  w.End();
  w.Begin(kExtSst);
  w.U16(dsst);
  for (const auto& [position, offset] : buckets) {
    w.U32(position);
    w.U16(offset);
    w.U16(0);
  }
  w.End();
}

}  // namespace hydro::biff8
