/*
 * Draws series colours from a fixed 32-bit sequence, one byte per draw.
 */
#include "charts/series_color_draw.h"

namespace hydro {

int SeriesColorDraw::Draw() {
  state_ = state_ * 134775813u + 1u;  // wraps modulo 2^32
  // Multiplying by 256 and shifting right by 32 keeps the state's top eight bits.
  return static_cast<int>((static_cast<std::uint64_t>(state_) * 256u) >> 32);
}

Rgb SeriesColorDraw::Next() {
  Rgb c;
  c.b = static_cast<std::uint8_t>(Draw());
  c.g = static_cast<std::uint8_t>(Draw());
  c.r = static_cast<std::uint8_t>(Draw());
  return c;
}

}  // namespace hydro
