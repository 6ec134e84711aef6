#pragma once

#include <optional>

namespace hydro {

inline constexpr char32_t kBackspace = 8;
inline constexpr char32_t kEnter = 13;

// The one key filter of every numeric input (the input tables, the spin edits
// and eRM). It looks at each character alone: how many commas or minus signs
// a text gets is left to the parse that reads it. Gives the character the
// control takes, or nothing when the key is dropped.
std::optional<char32_t> NumericKeyFilter(char32_t key);

// A spin edit's own check, made before the numeric filter: digits, "+", "-",
// the decimal separator and control characters other than Enter. A key it
// refuses is dropped with a beep.
bool SpinEditAllowsKey(char32_t key);

struct SpinKeyResult {
  std::optional<char32_t> key;  // what reaches the text, if anything
  bool beep = false;            // the control refused the key
};

// A key typed into a spin edit: its own check, then the numeric filter.
SpinKeyResult SpinEditKeyPress(char32_t key);

}  // namespace hydro
