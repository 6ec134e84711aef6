/*
 * A number field kept as the text typed into it. Value reads that text, falling back to the
 * minimum. Accepts limits the digits typed, and TextOnLeave and SteppedText bring the value into
 * range.
 */
#include "app/spin_edit.h"

#include <algorithm>
#include <charconv>

namespace hydro {
namespace {

// Counts the digits of the magnitude, at least one: 0 gives 1 and -250 gives 3.
int DigitCount(int value) {
  int digits = 1;
  for (value = value < 0 ? -value : value; value >= 10; value /= 10) ++digits;
  return digits;
}

// The whole number a text spells: leading blanks, an optional sign, digits.
bool WholeNumber(std::string_view text, int& value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  text.remove_prefix(i);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // from_chars reads a minus itself but not a plus, so the plus is stripped here and "+-5" is
    // refused.
    if (!text.empty() && text.front() == '-') return false;  // one sign only
  }
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing text such as "12a", or digits beyond int, refuse the whole text.
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

SpinEdit::SpinEdit(int minValue, int maxValue, int value)
    : min_(minValue), max_(maxValue), text_(std::to_string(value)) {}

int SpinEdit::Value() const {
  int value = 0;
  return WholeNumber(text_, value) ? value : min_;
}

bool SpinEdit::Accepts(std::string_view text) const {
  // Only digits are counted, so signs and blanks are free; with max 99, "123" is refused.
  const auto digits =
      std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  return digits <= DigitCount(max_);
}

bool SpinEdit::SetText(std::string_view text) {
  if (text == text_) return false;
  text_ = std::string(text);
  return true;
}

std::string SpinEdit::TextOnLeave() const {
  const int value = Value();
  if (value < min_) return std::to_string(min_);
  if (value > max_) return std::to_string(max_);
  return text_;
}

std::string SpinEdit::SteppedText(int delta) const {
  // Summing in long long avoids overflow before the clamp; with max 10, 8 stepped by 5 gives "10".
  const long long stepped = static_cast<long long>(Value()) + delta;
  return std::to_string(std::clamp<long long>(stepped, min_, max_));
}

}  // namespace hydro
