/*
 * Parses two text tables into per-column powers and flows for two rows, and indexes each row's
 * powers so that a power value leads back to its column. StageLookup::Build parses all cells in
 * parallel, finds the first column where either row's power fails to parse, and hands only the
 * columns before it to PowerIndex::Build. Find looks for a power wherever Build stored it: the
 * dense array for close whole powers, columns_ for the rest.
 */
#include "compute/stage_lookup.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "compute/forward_steps.h"
#include "compute/parallel_for.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

constexpr double kWholeLimit = 9007199254740992.0;  // 2^53

// Below 2^53 the int64 casts in Build and Find are exact; NaN and infinities fail the test.
bool IsWhole(double x) {
  return std::trunc(x) == x && std::fabs(x) < kWholeLimit;
}

}  // namespace

void PowerIndex::Build(const std::vector<long double>& powers, int count) {
  dense_ = false;
  denseColumns_.clear();
  columns_.clear();
  std::vector<double> keys;
  std::vector<int> keyColumns;
  keys.reserve(static_cast<std::size_t>(count));
  keyColumns.reserve(static_cast<std::size_t>(count));
  double low = 0;
  double high = -1;
  std::int64_t whole = 0;
  for (int c = 0; c < count; ++c) {
    const double key = static_cast<double>(powers[c]);
    // A power that a double cannot hold exactly gets no key, so Find never matches it.
    if (static_cast<long double>(key) != powers[c]) continue;
    keys.push_back(key + 0.0);  // -0 and 0 are one power
    keyColumns.push_back(c);
    if (IsWhole(key)) {
      low = whole == 0 ? key : std::min(low, key);
      high = whole == 0 ? key : std::max(high, key);
      ++whole;
    }
  }
  // Whole powers close together (the usual grid) go into a plain array.
  if (whole > 0 && high - low < 4.0 * static_cast<double>(whole) + 1024) {
    dense_ = true;
    low_ = static_cast<std::int64_t>(low);
    denseColumns_.assign(static_cast<std::size_t>(high - low) + 1, -1);
  }
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (dense_ && IsWhole(keys[k])) {
      int& column =
          denseColumns_[static_cast<std::size_t>(static_cast<std::int64_t>(keys[k]) - low_)];
      // A duplicate keeps the first column, as columns_ does.
      if (column < 0) column = keyColumns[k];
    } else {
      columns_.emplace(keys[k], keyColumns[k]);  // keeps the first column
    }
  }
}

int PowerIndex::Find(double power) const {
  // In a dense index, whole powers are stored only in the array, so a miss there ends the search.
  if (dense_ && IsWhole(power)) {
    const std::int64_t offset = static_cast<std::int64_t>(power) - low_;
    if (offset < 0 || offset >= static_cast<std::int64_t>(denseColumns_.size())) return -1;
    return denseColumns_[static_cast<std::size_t>(offset)];
  }
  if (columns_.empty()) return -1;
  const auto it = columns_.find(power + 0.0);
  return it == columns_.end() ? -1 : it->second;
}

void StageLookup::Build(const TextTable& STG_P, const TextTable& STG_Q, int columns,
                        const WorkSharing& sharing) {
  columns_ = std::max(columns, 0);
  std::vector<long double> powers[2];
  // Uses unsigned char rather than vector<bool>, whose elements share bytes and could not be
  // written safely by parallel columns.
  std::vector<unsigned char> powerParsed[2];
  for (int row = 0; row < 2; ++row) {
    powers[row].assign(static_cast<std::size_t>(columns_), 0);
    powerParsed[row].assign(static_cast<std::size_t>(columns_), 0);
    flows_[row].assign(static_cast<std::size_t>(columns_), 0);
    flowParsed_[row].assign(static_cast<std::size_t>(columns_), 0);
  }
  ParallelFor(columns_, sharing.Grain(2048), sharing, [&](std::int64_t begin, std::int64_t end) {
    for (int c = static_cast<int>(begin); c < end; ++c) {
      for (int row = 0; row < 2; ++row) {
        long double value = 0;
        powerParsed[row][c] = TryParseNumber(STG_Q.Cell(c, row), value);
        powers[row][c] = value;
        // A flow beyond the double range fails where it is stored.
        if (TryParseNumber(STG_P.Cell(c, row), value)) {
          const double flow = static_cast<double>(value);
          flows_[row][c] = flow;
          // A cell that fails to parse leaves the flow at 0, marked unparsed.
          flowParsed_[row][c] = !std::isinf(flow);
        }
      }
    }
  });
  // Stays columns_ when every power parses, so the index covers all columns.
  firstBad_ = columns_;
  for (int c = 0; c < columns_; ++c) {
    if (!powerParsed[0][c] || !powerParsed[1][c]) {
      firstBad_ = c;
      break;
    }
  }
  for (int row = 0; row < 2; ++row) index_[row].Build(powers[row], firstBad_);
}

}  // namespace hydro
