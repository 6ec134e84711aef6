#pragma once

#include "app/clock.h"

namespace hydro {

// Date and time from the system clock, in the formats of the default locale
// (Russian in the program, whatever the system's: InstallQtTranslations).
class SystemClock : public Clock {
 public:
  std::string ShortDate() override;
  std::string LongTime() override;
};

}  // namespace hydro
