/*
 * Key filters for numeric inputs: NumericKeyFilter passes digits, comma, minus and backspace and
 * turns a period into a comma; SpinEditKeyPress applies the spin edit's own check first, asking
 * for a beep on refusal.
 */
#include "app/key_filter.h"

#include "tables/number_text.h"

namespace hydro {
namespace {

bool IsDigit(char32_t key) {
  return key >= U'0' && key <= U'9';
}

}  // namespace

std::optional<char32_t> NumericKeyFilter(char32_t key) {
  if (key == kBackspace || IsDigit(key) || key == U',' || key == U'-') return key;
  // Whatever the keyboard's decimal key gives, the texts take a comma.
  if (key == U'.') return U',';
  return std::nullopt;
}

bool SpinEditAllowsKey(char32_t key) {
  if (IsDigit(key) || key == U'+' || key == U'-') return true;
  if (key == static_cast<char32_t>(kDecimalSeparator)) return true;
  // A "+" passes this check but the numeric filter then drops it without a beep.
  return key < 32 && key != kEnter;
}

SpinKeyResult SpinEditKeyPress(char32_t key) {
  if (!SpinEditAllowsKey(key)) return {std::nullopt, true};
  return {NumericKeyFilter(key), false};
}

}  // namespace hydro
