#pragma once

#include <iosfwd>
#include <string>

#include "command_line.h"

namespace hydro::batch {

// Exit codes of hydroload-batch.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;  // the window's error, or a save that failed
inline constexpr int kExitBadArguments = 2;

// Plays the session the options describe on the headless window, as a user
// would: the counts, the limits mode, the limits and heads, the
// characteristics (the window's load for a workbook, typed cells for a .csv
// file), "Вычислить", the results save, then for each power "Вычислить" on
// the second page; then the operating chart. Results go to `out`, errors
// (the window's, in Russian) to `err`; the first error ends the session.
// The picture needs a QApplication.
int RunBatch(const BatchOptions& options, std::ostream& out, std::ostream& err);

}  // namespace hydro::batch
