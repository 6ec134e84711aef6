#pragma once

#include <string>
#include <string_view>

namespace hydro {

// The state of a spin edit. Its value is the whole number its text spells, or
// the minimum when the text spells none; typing is not held to the range,
// leaving the control is.
class SpinEdit {
 public:
  SpinEdit(int minValue, int maxValue, int value);

  const std::string& Text() const { return text_; }
  int MinValue() const { return min_; }
  int MaxValue() const { return max_; }
  int Value() const;

  // False, and nothing changes, for a text with more digits than the maximum
  // has: a slip of the finger must not blank or grow tables to millions of rows.
  bool Accepts(std::string_view text) const;
  // Sets the text; true when it changed (the change handler then runs).
  bool SetText(std::string_view text);
  // The text that leaving the control gives: the nearer bound when the value
  // lies outside the range, else the text unchanged.
  std::string TextOnLeave() const;
  // One step of the arrows.
  std::string SteppedText(int delta) const;

 private:
  int min_;
  int max_;
  std::string text_;
};

}  // namespace hydro
