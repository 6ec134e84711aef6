#include "app/key_filter.h"

#include <gtest/gtest.h>

#include <optional>

namespace hydro {
namespace {

struct KeyCase {
  char32_t typed;
  std::optional<char32_t> table;  // what an input table or eRM takes
  std::optional<char32_t> spin;   // what a spin edit takes
  bool spinBeeps;
};

class NumericKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(NumericKeys, FilterAndSpinCheck) {
  const KeyCase& k = GetParam();
  EXPECT_EQ(NumericKeyFilter(k.typed), k.table);
  const SpinKeyResult spin = SpinEditKeyPress(k.typed);
  EXPECT_EQ(spin.key, k.spin);
  EXPECT_EQ(spin.beep, k.spinBeeps);
}

constexpr std::nullopt_t none = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Keys, NumericKeys,
    ::testing::Values(KeyCase{U'0', U'0', U'0', false}, KeyCase{U'7', U'7', U'7', false},
                      KeyCase{U'9', U'9', U'9', false}, KeyCase{U',', U',', U',', false},
                      KeyCase{U'-', U'-', U'-', false},
                      KeyCase{kBackspace, kBackspace, kBackspace, false},
                      // The point becomes a comma; a spin edit refuses it first.
                      KeyCase{U'.', U',', none, true},
                      // The spin edit lets "+" through; the filter drops it.
                      KeyCase{U'+', none, none, false},
                      // Control characters: Enter is refused by the spin edit,
                      // the others are dropped by the filter without a beep.
                      KeyCase{kEnter, none, none, true}, KeyCase{U'\t', none, none, false},
                      KeyCase{27, none, none, false}, KeyCase{U'a', none, none, true},
                      KeyCase{U'E', none, none, true}, KeyCase{U' ', none, none, true},
                      KeyCase{U'б', none, none, true}, KeyCase{127, none, none, true}));

}  // namespace
}  // namespace hydro
