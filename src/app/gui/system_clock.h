#pragma once

#include "app/clock.h"

namespace hydro {

// Date and time from the system clock, in the formats of the system's locale.
class SystemClock : public Clock {
 public:
  std::string ShortDate() override;
  std::string LongTime() override;
};

}  // namespace hydro
