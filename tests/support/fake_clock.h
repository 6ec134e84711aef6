#pragma once

#include <string>

#include "app/clock.h"

namespace hydro::testing {

// A clock that stands still at the texts it is given; counts its readings.
class FakeClock : public Clock {
 public:
  std::string date = "01.02.2024";
  std::string time = "10:20:30";
  int readings = 0;

  std::string ShortDate() override {
    ++readings;
    return date;
  }
  std::string LongTime() override {
    ++readings;
    return time;
  }
};

}  // namespace hydro::testing
