/*
 * Analyses a log against the station. CheckLog refuses unfit input first, and LogStep finds the
 * step each record stands for. Each record is then marked duplicate, incomplete or counted. Every
 * record that is not incomplete gets its power, characteristic flow, running units and measured
 * flow. Counted records also list their out-of-limit loads and queue their total and repair
 * pattern for a single LeastFlowsByTotal call. The answers are copied back by record index, and
 * Totals then sums the period.
 */
#include "compute/actual/actual_analysis.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "compute/actual/least_by_total.h"
#include "compute/actual/log_checks.h"
#include "compute/actual/logged_flow.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

// A record is complete when each unit has a logged load or is marked in repair.
bool Complete(const ActualLog& log, std::size_t r) {
  for (int u = 1; u <= log.Units(); ++u)
    if (std::isnan(log.Load(r, u)) && !log.InRepair(r, u)) return false;
  return true;
}

// A unit in repair counts as a load of 0, whatever its cell holds.
double LoadOf(const ActualLog& log, std::size_t r, int u) {
  return log.InRepair(r, u) ? 0.0 : log.Load(r, u);
}

// The measured flow of a record: the station's, else the units' summed
// where every unit's is logged.
std::optional<double> Measured(const ActualLog& log, std::size_t r, int N) {
  // The station's flow wins when it is logged for the record. Otherwise every one of the N units
  // needs both a flow column and a value, and any gap gives nothing rather than a partial sum.
  if (!log.stationFlow.empty() && !std::isnan(log.stationFlow[r])) return log.stationFlow[r];
  if (log.unitFlow.empty()) return std::nullopt;
  double sum = 0;
  for (int u = 1; u <= N; ++u) {
    const bool hasColumn =
        u <= static_cast<int>(log.flowColumns.size()) && !log.flowColumns[u - 1].empty();
    // The flows are stored record-major by the log's unit count, not by N.
    const double flow = hasColumn ? log.unitFlow[r * log.Units() + (u - 1)] : std::nan("");
    if (std::isnan(flow)) return std::nullopt;
    sum += flow;
  }
  return sum;
}

// The record's loads against the unit's limits and zones.
void ListOutside(const ActualLog& log, const LoggedCharacteristics& units, std::size_t r,
                 std::vector<LoadOutside>& outside) {
  for (int u = 1; u <= units.Units(); ++u) {
    const double load = LoadOf(log, r, u);
    // Stopped units are not checked.
    if (load == 0) continue;
    std::string why;
    if (load < units.Pmin(u)) why = "ниже Pmin " + NumberText(units.Pmin(u));
    // Being below Pmin is checked first, and only the first zone that applies is named, so each
    // unit gives at most one reason. The bounds are strict: with a zone of 20000 to 35000, a load
    // of 20000 passes and 25000 is listed.
    for (const ForbiddenZone& zone : units.Restriction(u).zones)
      if (why.empty() && load > zone.from && load < zone.to)
        why = "в запретной зоне " + NumberText(zone.from) + "…" + NumberText(zone.to);
    if (!why.empty())
      outside.push_back({log.rows[r], log.times[r], log.loadColumns[u - 1], u, load, why});
  }
}

void Totals(const ActualLog& log, ActualAnalysis& a) {
  const double dt = static_cast<double>(a.stepSeconds);
  std::map<std::int64_t, WorstHour> hours;
  std::vector<double> before;  // the loads of the last counted record
  for (const ActualRecord& record : a.records) {
    if (record.kind != ActualRecord::Kind::kCounted) continue;
    ++a.counted;
    // `records` holds one entry per log record in log order, so its index is the log's record
    // index.
    const std::size_t r = static_cast<std::size_t>(&record - a.records.data());
    a.water += record.flow * dt;
    if (record.measured) {
      // measuredWater stays empty until a counted record has a measured flow.
      a.measuredWater = a.measuredWater.value_or(0) + *record.measured * dt;
      ++a.measuredRecords;
    }
    // Hours are keyed by whole hours of `seconds`, and each takes the time of its first counted
    // record.
    WorstHour& hour = hours[record.seconds / 3600];
    if (hour.hour.empty()) hour.hour = record.time;
    hour.water += record.flow * dt;
    if (record.least) {
      a.leastWater += *record.least * dt;
      a.comparedWater += record.flow * dt;
      // One record's excess can be negative; an hour is ranked only when its sum is above 0.
      hour.excess += (record.flow - *record.least) * dt;
    } else {
      ++a.withoutLeast;
    }
    for (int u = 1; u <= a.units; ++u) {
      const double load = LoadOf(log, r, u);
      // A start is a unit at 0 in the previous counted record and loaded in this one. The first
      // counted record counts none, and records that are not counted are skipped over.
      if (!before.empty() && before[u - 1] == 0 && load > 0) ++a.starts;
    }
    before.resize(a.units);
    for (int u = 1; u <= a.units; ++u) before[u - 1] = LoadOf(log, r, u);
  }
  a.saved = a.comparedWater - a.leastWater;
  // There is no percentage when no record had a least flow.
  if (a.comparedWater > 0) a.savedPercent = a.saved / a.comparedWater * 100;
  for (const auto& [key, hour] : hours)
    if (hour.excess > 0) a.worstHours.push_back(hour);
  // The map gives ascending hours, and the stable sort keeps the earlier hour first among equal
  // excesses.
  std::stable_sort(a.worstHours.begin(), a.worstHours.end(),
                   [](const WorstHour& x, const WorstHour& y) { return x.excess > y.excess; });
  if (a.worstHours.size() > ActualAnalysis::kWorstHours)
    a.worstHours.resize(ActualAnalysis::kWorstHours);
}

}  // namespace

int ActualAnalysis::Duplicates() const {
  return static_cast<int>(std::count_if(records.begin(), records.end(), [](const ActualRecord& r) {
    return r.kind == ActualRecord::Kind::kDuplicate;
  }));
}

int ActualAnalysis::Incomplete() const {
  return static_cast<int>(std::count_if(records.begin(), records.end(), [](const ActualRecord& r) {
    return r.kind == ActualRecord::Kind::kIncomplete;
  }));
}

ActualAnalysis AnalyseActual(const Station& station, const ActualLog& log, PassControl* control) {
  const LoggedCharacteristics units(station);
  CheckLog(station, units, log);
  ActualAnalysis a;
  a.units = station.UnitCount();
  // LogStep refuses a log without two records at different times, so the step is above 0 from here
  // on.
  a.stepSeconds = LogStep(log);

  // Each record by itself; the least flows of the counted ones together.
  std::map<std::vector<bool>, int> setIndex;
  std::vector<std::vector<bool>> sets;
  std::vector<int> setOf;
  std::vector<double> totals;
  std::vector<std::size_t> asked;
  for (std::size_t r = 0; r < log.Records(); ++r) {
    ActualRecord record;
    record.row = log.rows[r];
    record.time = log.times[r];
    record.seconds = log.seconds[r];
    // The same seconds as the record before make a duplicate, whatever its loads; this is tested
    // before completeness.
    if (r > 0 && log.seconds[r] == log.seconds[r - 1]) {
      record.kind = ActualRecord::Kind::kDuplicate;
    } else if (!Complete(log, r)) {
      record.kind = ActualRecord::Kind::kIncomplete;
    }
    // Example: a step of 600 and 1800 seconds between records give (1799) / 600 = 2 missing
    // records; 1200 seconds give 1.
    if (r > 0 && log.seconds[r] - log.seconds[r - 1] > a.stepSeconds)
      a.gaps.push_back({log.rows[r], log.times[r - 1], log.times[r],
                        (log.seconds[r] - log.seconds[r - 1] - 1) / a.stepSeconds});
    if (record.kind != ActualRecord::Kind::kIncomplete) {
      std::vector<bool> repair(a.units);
      for (int u = 1; u <= a.units; ++u) {
        const double load = LoadOf(log, r, u);
        record.power += load;
        // CheckLog has already refused any logged load that gives no flow on its characteristic.
        record.flow += *units.Flow(u, load);
        record.running += load != 0;
        repair[u - 1] = log.InRepair(r, u);
      }
      record.measured = Measured(log, r, a.units);
      if (record.kind == ActualRecord::Kind::kCounted) {
        ListOutside(log, units, r, a.outside);
        // Only a pattern seen for the first time takes the new index sets.size().
        const auto [it, added] = setIndex.try_emplace(repair, static_cast<int>(sets.size()));
        if (added) sets.push_back(repair);
        setOf.push_back(it->second);
        totals.push_back(record.power);
        asked.push_back(r);
      }
    }
    a.records.push_back(std::move(record));
  }
  // The answers come back indexed like `totals`, and `asked` maps each one to its record.
  const std::vector<LeastAtTotal> least = LeastFlowsByTotal(station, sets, setOf, totals, control);
  for (std::size_t k = 0; k < asked.size(); ++k) {
    a.records[asked[k]].least = least[k].flow;
    a.records[asked[k]].leastRunning = least[k].running;
  }
  Totals(log, a);
  return a;
}

}  // namespace hydro
