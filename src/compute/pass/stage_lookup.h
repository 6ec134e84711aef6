#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "compute/common/parallel_for.h"

namespace hydro {

// The first column holding each power of one row of STG_Q, for powers that a
// double holds exactly (no other parsed value can equal a double).
class PowerIndex {
 public:
  // Indexes columns 0..count-1 by their keys: the double each power
  // equals, NaN for a power no double equals.
  void Build(const std::vector<double>& keys, int count);
  // The first column whose power equals `power`, or -1.
  int Find(double power) const;
  std::size_t Bytes() const;

 private:
  bool dense_ = false;  // whole powers kept by offset from low_
  std::int64_t low_ = 0;
  std::vector<int> denseColumns_;
  std::unordered_map<double, int> columns_;
};

// What the power text of a lookup-table cell reads as: whether it parses, and
// the double the parsed power equals (NaN when no double does, so that no
// load of a split can match it).
struct PowerCell {
  bool parsed = false;
  double key = 0;
};
inline PowerCell ReadPower(bool parsed, long double value) {
  const auto key = static_cast<double>(value);
  if (!parsed || static_cast<long double>(key) != value)
    return {parsed, std::numeric_limits<double>::quiet_NaN()};
  return {true, key + 0.0};  // -0 is 0
}

// What the flow text of a lookup-table cell reads as: the flow stored as a
// double, usable when the text parses and the flow is within the double range
// (beyond it the store fails).
struct FlowCell {
  bool usable = false;
  double flow = 0;
};
inline FlowCell ReadFlow(bool parsed, double stored) {
  return {parsed && !std::isinf(stored), parsed ? stored : 0};
}

// The lookup tables of one stage as numbers: what parsing each power cell of
// STG_Q and each flow cell of STG_P gives. Answers the lookups of the split
// search without scanning the texts, where the scan would give the same flow
// without an error.
class StageLookup {
 public:
  // Columns 0..columns-1, to be given with SetColumn, then Index.
  void Reset(int columns);
  // Column c of a row, as its texts read.
  void SetColumn(int row, int c, PowerCell power, FlowCell flow) {
    keys_[row][c] = power.key;
    powerParsed_[row][c] = power.parsed;
    flows_[row][c] = flow.flow;
    flowParsed_[row][c] = flow.usable;
  }
  void Index(const WorkSharing& sharing = {});

  // The memory held for the next stage.
  std::size_t Bytes() const;

  // What a lookup finds: the flow; no column of that power (the level is
  // unreachable, the load not allowed); or a column only the scan through the
  // texts answers (its flow text reads beyond the double range, or a power
  // cell on the way does not parse).
  enum class Found { kFlow, kNone, kUnsure };

  // Row 0: the flow of units 1..n-1 at power D; row 1: the flow of unit n at
  // power C.
  Found Find(int row, double power, double& flow) const {
    const int c = index_[row].Find(power);
    if (c < 0) return firstBad_ == columns_ ? Found::kNone : Found::kUnsure;
    flow = flows_[row][c];
    return flowParsed_[row][c] != 0 ? Found::kFlow : Found::kUnsure;
  }

 private:
  int columns_ = 0;
  int firstBad_ = 0;  // first column with a power cell that does not parse
  PowerIndex index_[2];
  std::vector<double> keys_[2];
  std::vector<unsigned char> powerParsed_[2];
  std::vector<double> flows_[2];
  std::vector<unsigned char> flowParsed_[2];
};

}  // namespace hydro
