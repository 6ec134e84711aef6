/*
 * Turns a log's analysis into step lines for the chart. Each counted record draws a flat step of
 * the log's step length at its value, placed in hours from the first record. Records join into one
 * piece only when both are counted and no more than a step apart. The least and measured lines
 * also break wherever the record before lacked that value.
 */
#include "charts/actual_drawing.h"

#include <algorithm>

namespace hydro {
namespace {

// Adds a step to the piece a line is drawing, or starts a new piece.
void Step(std::vector<std::vector<ChartPoint>>& line, bool joined, double from, double to,
          double y) {
  // A new piece starts when the record does not join the one before, or when the line has no piece
  // yet.
  if (!joined || line.empty()) line.emplace_back();
  line.back().push_back({from, y});
  line.back().push_back({to, y});
}

}  // namespace

ActualDrawing DrawActual(const ActualAnalysis& a) {
  ActualDrawing d;
  d.units = a.units;
  if (a.records.empty()) return d;
  // Hours count from the first record, whether or not it is counted.
  const double start = static_cast<double>(a.records.front().seconds);
  // The step in hours: 900 seconds gives 0.25.
  const double step = static_cast<double>(a.stepSeconds) / 3600;
  const ActualRecord* before = nullptr;  // the last record drawn
  bool leastBefore = false, measuredBefore = false;
  for (const ActualRecord& r : a.records) {
    if (r.kind != ActualRecord::Kind::kCounted) {
      // A record that is not counted makes the next counted record start new pieces on every line.
      before = nullptr;
      continue;
    }
    const double from = (static_cast<double>(r.seconds) - start) / 3600;
    // With a step of 3600 s, records at 0 and 3600 s join, while records at 0 and 7200 s break.
    const bool joined = before && r.seconds - before->seconds <= a.stepSeconds;
    Step(d.flow, joined, from, from + step, r.flow);
    Step(d.running, joined, from, from + step, r.running);
    d.greatestFlow = std::max(d.greatestFlow, r.flow);
    if (r.least) {
      Step(d.least, joined && leastBefore, from, from + step, *r.least);
      Step(d.leastRunning, joined && leastBefore, from, from + step, r.leastRunning);
      d.greatestFlow = std::max(d.greatestFlow, *r.least);
    }
    if (r.measured) {
      Step(d.measured, joined && measuredBefore, from, from + step, *r.measured);
      d.greatestFlow = std::max(d.greatestFlow, *r.measured);
    }
    leastBefore = r.least.has_value();
    measuredBefore = r.measured.has_value();
    // Ends up as the end of the last counted record's step.
    d.hours = from + step;
    before = &r;
  }
  return d;
}

}  // namespace hydro
