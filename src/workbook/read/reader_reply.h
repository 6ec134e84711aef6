#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/sheet_values.h"

namespace hydro {

// What the reader process (hydroload-reader) hands back to the window over its
// pipe: the values of the sheets asked for (the first, or every one), or the
// error that stopped the read as its kind and message. Little-endian,
// versioned, every count and length spelled out:
//   "HLRD", u16 version, u8 type
//   type 1 (values): u32 sheetCount (1 ... kMaxWorkbookSheets), then for each
//     sheet: u32 length + name, u32 rowCount, u32 colCount, u32 cellCount,
//     then for each non-empty cell in row order: u32 row, u32 col (from 0),
//     u8 kind, and a number (f64), a truth value (u8 0/1) or a text (u32
//     length, bytes); then "END."
//   type 2 (error): u16 length + kind ("EWorkbookError" ...), u32 length +
//     message, u32 length + detail; then "END."
// 1 counted rows and columns from 1; 2 held the first sheet only, unnamed.
inline constexpr int kReaderReplyVersion = 3;

// Longest reply the window takes; a reader that says more is stopped.
inline constexpr std::size_t kMaxReaderReply = std::size_t{128} << 20;

std::string EncodeSheetReply(const SheetValues& values);  // one sheet, unnamed
std::string EncodeSheetsReply(const std::vector<NamedSheet>& sheets);
std::string EncodeErrorReply(std::string_view kind, std::string_view message,
                             std::string_view detail);

// A reply read back. Garbage of any kind (a wrong magic or version, a count or
// place beyond the sheet's bounds, cells out of order, an unknown kind, a
// length past the end, trailing bytes, a number that is not finite) is told by
// an empty `fault`, which then says what was wrong (for the message).
struct ReaderReply {
  bool isError = false;
  SheetValues values{1, 1};        // !isError: the first sheet's
  std::vector<NamedSheet> sheets;  // !isError: every sheet sent, in order
  std::string errorKind;           // isError
  std::string errorMessage;        // isError
  std::string errorDetail;         // isError
  std::string fault;               // not empty: the reply was garbage
};
ReaderReply DecodeReaderReply(std::string_view bytes);

}  // namespace hydro
