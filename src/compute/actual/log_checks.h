#pragma once

#include "compute/actual/actual_log.h"
#include "compute/actual/logged_flow.h"
#include "compute/station/station.h"

namespace hydro {

// Refuses a log that does not fit the station, before anything runs, with
// EInvalidInput naming the row and column (AnalyseActual lists what).
void CheckLog(const Station& station, const LoggedCharacteristics& units, const ActualLog& log);

// The log's usual step, seconds: the most frequent step between records that
// follow one another (the shorter of equally frequent ones). Refuses a log
// with no two times apart.
std::int64_t LogStep(const ActualLog& log);

}  // namespace hydro
