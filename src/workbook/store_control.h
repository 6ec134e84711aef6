#pragma once

#include <cstdint>
#include <functional>

namespace hydro {

// How a long store of a workbook runs: whoever waits for it is told how far
// it is and may stop it before the file replaces any old one.
class StoreControl {
 public:
  virtual ~StoreControl() = default;
  // Runs the writing of the file, possibly on another thread while the caller
  // waits; returns when it ends.
  virtual void Run(const std::function<void()>& write) = 0;
  // Called by the writing: `done` of `total` cells written, or both 0 while
  // the file is packed. False stops the store; any old file stays as it was.
  virtual bool Continue(std::int64_t done, std::int64_t total) = 0;
};

}  // namespace hydro
