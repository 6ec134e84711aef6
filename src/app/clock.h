#pragma once

#include <string>

namespace hydro {

// Today's date and the time as the system's regional settings write them.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::string ShortDate() = 0;
  virtual std::string LongTime() = 0;
};

}  // namespace hydro
