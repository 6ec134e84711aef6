#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hydro {

// Longest text a message box shows, in characters; a longer one ends in "…".
inline constexpr std::size_t kMaxBoxChars = 600;

// A text as a message box can show it: an embedded NUL is shown as "␀" (the
// box would stop there), other control characters but the line break and the tab as
// "�", and a text beyond maxChars characters is cut, never inside a UTF-8
// sequence, and ends in "…".
std::string BoxText(std::string_view text, std::size_t maxChars = kMaxBoxChars);

}  // namespace hydro
