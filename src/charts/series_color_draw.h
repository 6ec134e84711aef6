#pragma once

#include <cstdint>

#include "charts/chart_color.h"

namespace hydro {

// The colours of the main window's series: a 32-bit linear congruential
// generator that starts at 0 with every run and is never seeded, so that every
// run gives the same colours in the same order. One object lives for the run;
// the sequence goes on from one drawing to the next.
class SeriesColorDraw {
 public:
  // One draw, 0 ... 255: the top eight bits of the next state.
  int Draw();
  // Three draws: blue, then green, then red.
  Rgb Next();

 private:
  std::uint32_t state_ = 0;
};

}  // namespace hydro
