/*
 * Makes text showable in a message box in one pass, counting characters by UTF-8 lead bytes.
 */
#include "app/box_text.h"

namespace hydro {
namespace {

constexpr std::string_view kNulMark = "\u2400";
constexpr std::string_view kControlMark = "\uFFFD";
constexpr std::string_view kEllipsis = "\u2026";

// A continuation byte has the form 10xxxxxx; every other byte starts a character.
bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

}  // namespace

std::string BoxText(std::string_view text, std::size_t maxChars) {
  std::string out;
  out.reserve(std::min(text.size(), maxChars * 4) + kEllipsis.size());
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!IsContinuation(c)) {
      // The cut is tested only on a lead byte, so it falls between sequences: with maxChars 2,
      // "abc" gives "ab…".
      if (chars == maxChars) {
        out += kEllipsis;
        return out;
      }
      ++chars;
    }
    if (c == 0) {
      out += kNulMark;
    } else if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) {
      out += kControlMark;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace hydro
