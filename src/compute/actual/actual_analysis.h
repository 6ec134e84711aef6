#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compute/actual/actual_log.h"
#include "compute/common/pass_control.h"
#include "compute/station/station.h"

namespace hydro {

// One record of the log against the least flow.
struct ActualRecord {
  enum class Kind {
    kCounted,     // in the period's totals
    kDuplicate,   // the same time as the record before: shown, not counted
    kIncomplete,  // a unit's load not logged: shown, not analysed
  };
  Kind kind = Kind::kCounted;
  int row = 0;       // in the log, from 1
  std::string time;  // as logged
  std::int64_t seconds = 0;
  double power = 0;                // the station's total load, kW
  double flow = 0;                 // by the characteristics for the logged loads, m3/s
  std::optional<double> measured;  // logged: the station's, else the units' summed
  // The least flow for the same total with the units in repair at the time
  // stopped; nothing where no allowed loads reach it.
  std::optional<double> least;
  int running = 0;       // units carrying load in the log
  int leastRunning = 0;  // units the least flow runs
  std::optional<double> Excess() const {
    return least ? std::optional<double>(flow - *least) : std::nullopt;
  }
};

// A load the log shows where the unit may not run at it.
struct LoadOutside {
  int row = 0;
  std::string time;
  std::string column;  // "C («Агрегат 2»)"
  int unit = 0;
  double load = 0;
  std::string why;  // "в запретной зоне 20000…35000", "ниже Pmin 12000"
};

// Missing time between two records: `missing` records of the log's step.
struct LogGap {
  int row = 0;  // the record after the gap
  std::string from, to;
  std::int64_t missing = 0;
};

// An hour of the period by the water it could have saved.
struct WorstHour {
  std::string hour;   // the time of its first record
  double excess = 0;  // m3 above the least
  double water = 0;   // m3 by the characteristics
};

// The period: the records, what went wrong in the log, and the totals.
// What the window, the batch tool, the workbook and the report read.
struct ActualAnalysis {
  int units = 0;
  std::int64_t stepSeconds = 0;  // the log's usual step: each record stands for it
  std::vector<ActualRecord> records;
  std::vector<LogGap> gaps;
  std::vector<LoadOutside> outside;
  std::vector<WorstHour> worstHours;  // the worst first, at most kWorstHours

  int counted = 0;                      // records in the totals
  int withoutLeast = 0;                 // counted records without a least flow
  double water = 0;                     // m3, by the characteristics
  std::optional<double> measuredWater;  // m3, over the records with a measured flow
  int measuredRecords = 0;
  double leastWater = 0;               // m3, over the records with a least flow
  double comparedWater = 0;            // m3 by the characteristics over those records
  double saved = 0;                    // m3: comparedWater - leastWater
  std::optional<double> savedPercent;  // of comparedWater
  int starts = 0;                      // units started, between counted records

  static constexpr std::size_t kWorstHours = 5;
  int Duplicates() const;
  int Incomplete() const;
};

// Checks the log against the station and refuses, before any pass runs, with
// EInvalidInput naming the row and column: units the station has not or
// misses, a time that goes back, a load that is negative, above the unit's
// Pmax, off its characteristic or on a unit the station keeps in repair, a
// measured flow that is negative. Then the least flows: one pass for each
// set of units in repair the log shows (with the station's own), the levels
// walked once. A total that no allowed loads reach exactly takes the least
// flows of the nearest reached levels around it read off the straight line
// between them, as the characteristics are read between their points
// (LeastFlowsByTotal). `control`, when given, hears of the passes.
ActualAnalysis AnalyseActual(const Station& station, const ActualLog& log,
                             PassControl* control = nullptr);

}  // namespace hydro
