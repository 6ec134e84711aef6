#pragma once

#include <string>

#include "support/test_window.h"

namespace hydro::testing {

// A folder of its own for the files a test writes, removed with it.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::string Path(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Three units of different sizes from a family at heads 60 and 70 (written
// into `folder`), one set of limits, head 65, step 10, then every view the
// window makes, each current: the charts of "Графики", both chart windows,
// 40 distributed into SG_3, the operating chart, the chart over heads 60 … 70
// (its saves declined) and a plan of two intervals.
void MakeEveryView(TestWindow& w, const ScratchFolder& folder);

}  // namespace hydro::testing
