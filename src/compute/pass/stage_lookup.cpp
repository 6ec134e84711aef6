/*
 * Turns the parsed power and flow cells of a stage's two lookup rows into indexes that answer Find
 * without the texts. Reset sizes the rows, SetColumn must then fill every column, and Index runs
 * last. Index finds the first column whose power cell fails to parse in either row, and builds
 * each row's PowerIndex over the columns before it only.
 */
#include "compute/pass/stage_lookup.h"

#include <algorithm>
#include <cmath>

#include "tables/float_ops.h"

namespace hydro {
namespace {

constexpr double kWholeLimit = 9007199254740992.0;  // 2^53

bool IsWhole(double x) {
  return IsWholeBelow(x, kWholeLimit);
}

}  // namespace

// Whole keys spread over at most about four values each, plus 1024, go into an array by offset
// from the least. For example, 101 keys 0, 5, ..., 500 span 500 < 4·101 + 1024, giving 501 slots.
// Other non-NaN keys, and every whole key when no array is made, go into the map.
void PowerIndex::Build(const std::vector<double>& keys, int count) {
  dense_ = false;
  columns_.clear();
  double low = 0;
  double high = -1;
  std::int64_t whole = 0;
  for (int c = 0; c < count; ++c) {
    const double key = keys[c];
    if (!IsWhole(key)) continue;  // NaN included
    low = whole == 0 ? key : std::min(low, key);
    high = whole == 0 ? key : std::max(high, key);
    ++whole;
  }
  // Whole powers close together (the usual grid) go into a plain array.
  if (whole > 0 && high - low < 4.0 * static_cast<double>(whole) + 1024) {
    dense_ = true;
    low_ = static_cast<std::int64_t>(low);
    denseColumns_.assign(static_cast<std::size_t>(high - low) + 1, -1);
  }
  for (int c = 0; c < count; ++c) {
    const double key = keys[c];
    if (std::isnan(key)) continue;
    if (dense_ && IsWhole(key)) {
      int& column = denseColumns_[static_cast<std::size_t>(static_cast<std::int64_t>(key) - low_)];
      // Keeping the first column matches emplace in the map, so both paths answer the first column
      // of a power.
      if (column < 0) column = c;
    } else {
      columns_.emplace(key, c);  // keeps the first column
    }
  }
}

std::size_t PowerIndex::Bytes() const {
  // The map's nodes are about four words each.
  return denseColumns_.capacity() * sizeof(int) + columns_.size() * 4 * sizeof(void*);
}

// A whole power outside the array's range has no column, because every whole key went into the
// array.
int PowerIndex::Find(double power) const {
  if (dense_ && IsWhole(power)) {
    const std::int64_t offset = static_cast<std::int64_t>(power) - low_;
    if (offset < 0 || offset >= static_cast<std::int64_t>(denseColumns_.size())) return -1;
    return denseColumns_[static_cast<std::size_t>(offset)];
  }
  if (columns_.empty()) return -1;
  // Adding 0.0 turns -0 into 0, as ReadPower did for the stored keys.
  const auto it = columns_.find(power + 0.0);
  return it == columns_.end() ? -1 : it->second;
}

// Columns kept from an earlier stage keep their old values until SetColumn overwrites them.
void StageLookup::Reset(int columns) {
  columns_ = std::max(columns, 0);
  const auto size = static_cast<std::size_t>(columns_);
  for (int row = 0; row < 2; ++row) {
    keys_[row].resize(size);
    powerParsed_[row].resize(size);
    flows_[row].resize(size);
    flowParsed_[row].resize(size);
  }
}

std::size_t StageLookup::Bytes() const {
  std::size_t bytes = 0;
  for (int row = 0; row < 2; ++row)
    bytes += (keys_[row].capacity() + flows_[row].capacity()) * sizeof(double) +
             powerParsed_[row].capacity() + flowParsed_[row].capacity() + index_[row].Bytes();
  return bytes;
}

void StageLookup::Index(const WorkSharing& sharing) {
  // From the first unparsed power cell on, columns are left out of both indexes, so Find answers
  // kUnsure for a power it cannot find.
  firstBad_ = columns_;
  for (int c = 0; c < columns_; ++c) {
    if (!powerParsed_[0][c] || !powerParsed_[1][c]) {
      firstBad_ = c;
      break;
    }
  }
  // The two rows side by side, when they are long enough to pay for a thread.
  constexpr int kLeastColumnsApart = 4096;
  // A grain of 2 keeps both rows in one chunk on one thread; a grain of 1 lets each row be built
  // on its own thread.
  ParallelFor(2, firstBad_ >= kLeastColumnsApart ? 1 : 2, sharing,
              [&](std::int64_t first, std::int64_t last) {
                for (auto row = first; row < last; ++row) index_[row].Build(keys_[row], firstBad_);
              });
}

}  // namespace hydro
