#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <tuple>
#include <vector>

#include "tables/text_table.h"

namespace hydro {

// The searches of the fast backward pass (fast_backward_pass.h): a stage
// table's powers and loads read once, found by value.

// ParseNumber stored into a double, as the backward pass stores what it reads;
// false where that would throw.
bool TryParseStored(std::string_view text, double& value);

// The rows one search of the backward pass walks, rows 2 ... levels + 1:
// column 0 of `powers` read up to the first cell that does not parse, and
// column 2 of `loads` beside it.
class LevelSearch {
 public:
  enum class Found { kRow, kNone, kAsk };  // kAsk: only the backward pass can tell

  // Reads every row now.
  void Read(const TextTable& powers, const TextTable& loads, std::int64_t levels);
  // Reads rows only as far as a search needs them, each once: for a few
  // searches of tables much longer than the rows they reach. The tables
  // must outlive the search; Find may then be called from several threads.
  void ReadAsNeeded(const TextTable& powers, const TextTable& loads, std::int64_t levels);
  // Whether the backward pass searches this table at all.
  bool Active() const { return active_; }
  // The load in the first row whose power equals the value.
  Found Find(double value, double& load) const {
    // The usual case, the row the level formula gives, without a call.
    std::size_t k = 0;
    if (regular_ && FormulaRow(value, k)) {
      if (!loadRead_[k]) return Found::kAsk;
      load = loads_[k];
      return Found::kRow;
    }
    return FindAny(value, load);
  }
  // Whether every row's power is a whole number of the level formula and
  // every load a whole number, all below 1e15 in size: the powers a walk
  // finds and the rests it leaves are then whole, and subtracting a load
  // from one is exact.
  bool Whole() const { return whole_; }
  // For a Whole() search: its rows, row k's power and load, and the row
  // whose power equals the value, if there is one (the one Find finds).
  std::size_t Rows() const { return count_; }
  double RowPower(std::size_t row) const { return front_ - static_cast<double>(row) * step_; }
  bool LoadRead(std::size_t row) const { return loadRead_[row] != 0; }
  double Load(std::size_t row) const { return loads_[row]; }
  bool WholeRow(double value, std::size_t& row) const { return FormulaRow(value, row); }
  // Whether the rows stop at a cell that does not read: a power that is no
  // row is then the backward pass's affair.
  bool StoppedEarly() const { return stoppedEarly_; }

 private:
  // Of a regular search: the row whose power, made by the formula, equals
  // the value (compared as doubles, as Formula's are).
  bool FormulaRow(double value, std::size_t& row) const {
    const double guess = (front_ - value) * inverseStep_ + 0.5;
    if (!(guess >= 0 && guess < static_cast<double>(count_))) return false;
    row = static_cast<std::size_t>(guess);
    return RowPower(row) == value;
  }
  Found FindAny(long double value, double& load) const;
  bool GuessOffset(long double value, std::size_t& offset) const;
  bool FindRead(long double value, std::size_t& offset) const;
  Found FindAsNeeded(long double value, double& load) const;
  std::size_t Count() const { return regular_ ? count_ : values_.size(); }
  // Whether the next power read, row count_, keeps to the level formula and
  // falls below the row before (else the guess could miss an earlier equal
  // row); rows 0 and 1 make the formula.
  bool KeepsFormula(long double value) {
    if (count_ < 2) return StartsFormula(value);
    return Formula(count_) == value && value < Formula(count_ - 1);
  }
  bool StartsFormula(long double value);
  long double Formula(std::size_t k) const {
    return static_cast<long double>(front_ - static_cast<double>(k) * step_);
  }
  long double ValueAt(std::size_t k) const { return regular_ ? Formula(k) : values_[k]; }

  // Read as needed: the tables, the rows, the next row to read.
  const TextTable* powers_ = nullptr;
  const TextTable* loadTable_ = nullptr;
  std::int64_t levels_ = 0;
  mutable std::int64_t nextRow_ = 2;
  mutable std::mutex mutex_;

  bool active_ = false;
  mutable bool stoppedEarly_ = false;
  mutable bool unsound_ = false;
  mutable bool descending_ = true;
  // Read at once, powers that are exactly front - k * step (a stage table's
  // levels) are not kept: each is made again when compared, so a search
  // touches only the loads.
  bool regular_ = false;
  std::size_t count_ = 0;        // rows read, when regular
  double front_ = 0, step_ = 1;  // row 0's power and the fall per row, when regular
  double inverseStep_ = 1;
  bool whole_ = false;
  mutable std::vector<long double> values_;
  std::vector<double> loads_;
  std::vector<std::uint8_t> loadRead_;
  std::vector<std::uint32_t> order_;  // offsets by ascending value, when not descending
};

// Searches already read, to share between walks over the same stage tables
// (the sets of a chain, each holding the one before, read one pass's tables):
// each table is then read once whatever the number of walks.
class LevelSearches {
 public:
  // `asNeeded`: see LevelSearch::ReadAsNeeded.
  std::shared_ptr<const LevelSearch> Get(const TextTable& powers, const TextTable& loads,
                                         std::int64_t levels, bool asNeeded);

 private:
  std::map<std::tuple<const TextTable*, const TextTable*, std::int64_t>,
           std::shared_ptr<const LevelSearch>>
      read_;
};

}  // namespace hydro
