#pragma once

#include <cstdint>
#include <functional>

namespace hydro {

// What a store is doing.
enum class StoreStep {
  Collecting,  // taking the cells from the tables, by rows
  Writing,     // writing the cells into the workbook, by cells
  Packing,     // packing the file: how far cannot be told
};

// How a long store of a workbook runs: whoever waits for it is told how far
// it is and may stop it before the file replaces any old one.
class StoreControl {
 public:
  virtual ~StoreControl() = default;
  // Runs the store, possibly on another thread while the caller waits (it only
  // reads the tables); returns when it ends and rethrows its error.
  virtual void Run(const std::function<void()>& store) = 0;
  // Called by the store from time to time: `done` of `total` rows or cells of
  // the step (both 0 while packing). False stops the store; any old file stays
  // as it was.
  virtual bool Continue(StoreStep step, std::int64_t done, std::int64_t total) = 0;
};

// Runs a store through its control when there is one, else on this thread.
inline void RunStore(StoreControl* control, const std::function<void()>& store) {
  if (control) {
    control->Run(store);
  } else {
    store();
  }
}

}  // namespace hydro
