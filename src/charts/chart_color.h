#pragma once

#include <array>
#include <cstdint>

namespace hydro {

// A red-green-blue colour, each component 0 ... 255.
struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

namespace colors {
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kGreen{0, 128, 0};
inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kGray{128, 128, 128};
inline constexpr Rgb kFuchsia{255, 0, 255};
inline constexpr Rgb kTeal{0, 128, 128};
inline constexpr Rgb kNavy{0, 0, 128};
inline constexpr Rgb kMaroon{128, 0, 0};
inline constexpr Rgb kLime{0, 255, 0};
inline constexpr Rgb kOlive{128, 128, 0};
inline constexpr Rgb kPurple{128, 0, 128};
inline constexpr Rgb kSilver{192, 192, 192};
inline constexpr Rgb kAqua{0, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};
}  // namespace colors

// The colours a chart hands to series that come without one, in the order
// it tries them.
inline constexpr std::array<Rgb, 16> kDefaultSeriesColors{
    colors::kRed,    colors::kGreen,  colors::kYellow,  colors::kBlue,
    colors::kWhite,  colors::kGray,   colors::kFuchsia, colors::kTeal,
    colors::kNavy,   colors::kMaroon, colors::kLime,    colors::kOlive,
    colors::kPurple, colors::kSilver, colors::kAqua,    colors::kBlack};

}  // namespace hydro
