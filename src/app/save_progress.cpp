#include "app/save_progress.h"

namespace hydro {

void SaveProgress::Run(const std::function<void()>& write) {
  const ProgressScope scope(progress_, kSaveTitle);
  progress_.RunAside(write);
}

bool SaveProgress::Continue(std::int64_t done, std::int64_t total) {
  if (total <= 0) return progress_.Report(kPackingFile, -1);
  return progress_.Report(kWritingCells, static_cast<double>(done) / static_cast<double>(total));
}

}  // namespace hydro
