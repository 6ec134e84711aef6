/*
 * Shows a workbook store in the progress window. Run keeps the window up for the store's length,
 * and Continue turns each step into a line and a fraction, passing Report's answer back to the
 * store.
 */
#include "app/save_progress.h"

namespace hydro {

void SaveProgress::Run(const std::function<void()>& store) {
  const ProgressScope scope(progress_, kSaveTitle);
  progress_.RunAside(store);
}

bool SaveProgress::Continue(StoreStep step, std::int64_t done, std::int64_t total) {
  // With no total the fraction is -1, as it always is for packing; 250 of 1000 gives 0.25.
  const double part = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : -1;
  switch (step) {
    case StoreStep::Collecting:
      return progress_.Report(kCollectingCells, part);
    case StoreStep::Writing:
      return progress_.Report(kWritingCells, part);
    case StoreStep::Packing:
      break;
  }
  return progress_.Report(kPackingFile, -1);
}

}  // namespace hydro
