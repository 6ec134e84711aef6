// The rows a backward-pass search walks, read once: see level_search.h.
#include "compute/pass/level_search.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "compute/pass/stage_tables.h"
#include "compute/station/allowed_loads.h"
#include "tables/decimal_digits.h"
#include "tables/errors.h"
#include "tables/float_ops.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

// A search may reach rows beyond every stored one: they read as empty text.
std::string_view CellAt(const TextTable& table, int col, std::int64_t row) {
  if (row > INT_MAX) return {};
  return table.Cell(col, static_cast<int>(row));
}

// The same text without keeping the row's texts in the table: a search that
// reads a column of many rows once makes only the cells it reads.
CellText StoredAt(const TextTable& table, int col, std::int64_t row) {
  if (row > INT_MAX) return {};
  return table.StoredText(col, static_cast<int>(row));
}

// Rows a level search reads in one go.
constexpr int kRowsPerRead = 256;

// Whether a number is whole and below 1e15 in size: such numbers, and their
// sums and differences, are exact in a double.
bool IsWhole(double x) {
  std::int64_t whole = 0;
  return WholeBelow1e15(x, whole);
}

}  // namespace

namespace {

// A parsed value stored into a double, as the backward pass stores what it
// reads; false where that would throw.
bool TryStore(long double parsed, double& value) {
  const double stored = static_cast<double>(parsed);
  if (std::isinf(stored) && std::isfinite(parsed)) return false;
  value = stored;
  return true;
}

// A cell's number as TryParseNumber reads its text; a stage table's rows kept
// as numbers give it without their texts being made. Rows beyond every stored
// one read as empty text.
bool TryCellNumber(const TextTable& table, int col, std::int64_t row, long double& value) {
  if (row > INT_MAX) return false;
  return table.TryCellNumber(col, static_cast<int>(row), value);
}

// The powers (column 0 of `powers`) and loads (column 2 of `loads`) of rows
// first ... first + rows - 1 that are whole numbers kept as such (see
// TextTable::WholeNumbers): row first + r's power into values[2 * r], its
// load into values[2 * r + 1]. A stage table that holds both makes each row
// once.
void WholePowersAndLoads(const TextTable& powers, const TextTable& loads, std::int64_t first,
                         int rows, double* values, bool* whole) {
  if (first + rows - 1 > INT_MAX) {
    std::fill(whole, whole + 2 * rows, false);
    return;
  }
  const int row = static_cast<int>(first);
  if (&powers == &loads) {
    static constexpr int kColumns[2] = {0, 2};
    powers.WholeNumbers(row, rows, kColumns, 2, values, whole);
    return;
  }
  double power[kRowsPerRead], load[kRowsPerRead];
  bool powerWhole[kRowsPerRead], loadWhole[kRowsPerRead];
  static constexpr int kPowerColumn = 0, kLoadColumn = 2;
  powers.WholeNumbers(row, rows, &kPowerColumn, 1, power, powerWhole);
  loads.WholeNumbers(row, rows, &kLoadColumn, 1, load, loadWhole);
  for (int r = 0; r < rows; ++r) {
    values[2 * r] = power[r];
    whole[2 * r] = powerWhole[r];
    values[2 * r + 1] = load[r];
    whole[2 * r + 1] = loadWhole[r];
  }
}

}  // namespace

bool TryParseStored(std::string_view text, double& value) {
  long double parsed;
  return TryParseNumber(text, parsed) && TryStore(parsed, value);
}

void LevelSearch::Read(const TextTable& powers, const TextTable& loads, std::int64_t levels) {
  active_ = levels >= 1;
  double numbers[2 * kRowsPerRead];
  bool whole[2 * kRowsPerRead];
  // While the powers follow the level formula (count_ of them so far), they
  // are not kept; the first one that does not brings them all into values_.
  regular_ = true;
  count_ = 0;
  bool stopped = false;
  bool wholeLoads = true;
  // Room for the rows a pass's table holds (more are read if there are).
  constexpr std::int64_t kMostReserved = std::int64_t{1} << 22;
  loads_.reserve(static_cast<std::size_t>(std::clamp<std::int64_t>(levels, 0, kMostReserved)));
  loadRead_.reserve(loads_.capacity());
  for (std::int64_t first = 2; first <= levels + 1 && !stopped; first += kRowsPerRead) {
    const int rows = static_cast<int>(std::min<std::int64_t>(kRowsPerRead, levels + 2 - first));
    WholePowersAndLoads(powers, loads, first, rows, numbers, whole);
    for (int r = 0; r < rows; ++r) {
      // The usual row: a whole power of the formula, falling, and a whole load.
      if (regular_ && count_ >= 2 && whole[2 * r] && whole[2 * r + 1]) {
        const double power = numbers[2 * r];
        const double formula = front_ - static_cast<double>(count_) * step_;
        if (power == formula && power < front_ - static_cast<double>(count_ - 1) * step_) {
          ++count_;
          loadRead_.push_back(1);
          loads_.push_back(numbers[2 * r + 1]);
          continue;
        }
      }
      long double value = numbers[2 * r];
      if (!whole[2 * r] && !TryCellNumber(powers, 0, first + r, value)) {
        stoppedEarly_ = true;
        stopped = true;
        break;
      }
      if (std::isnan(value)) {  // never equal, and no order to search in
        unsound_ = true;
        stopped = true;
        break;
      }
      if (regular_ && !KeepsFormula(value)) {
        for (std::size_t k = 0; k < count_; ++k) values_.push_back(Formula(k));
        regular_ = false;
      }
      if (regular_) {
        ++count_;
      } else {
        if (!values_.empty() && !(value < values_.back())) descending_ = false;
        values_.push_back(value);
      }
      double load = numbers[2 * r + 1];
      long double read;
      const bool loadRead =
          whole[2 * r + 1] || (TryCellNumber(loads, 2, first + r, read) && TryStore(read, load));
      wholeLoads = wholeLoads && (!loadRead || IsWhole(load));
      loadRead_.push_back(loadRead);
      loads_.push_back(load);
    }
  }
  // A regular search needs two rows to make its formula, and no row beyond
  // a NaN (the backward pass's affair).
  if (regular_ && (count_ < 2 || unsound_)) {
    for (std::size_t k = 0; k < count_; ++k) values_.push_back(Formula(k));
    regular_ = false;
  }
  if (regular_) {
    inverseStep_ = 1 / step_;
    const double last = front_ - static_cast<double>(count_ - 1) * step_;
    whole_ = wholeLoads && IsWhole(front_) && IsWhole(step_) && IsWhole(last);
  } else {
    count_ = 0;
  }
  if (!descending_) {
    order_.resize(values_.size());
    for (std::size_t k = 0; k < order_.size(); ++k) order_[k] = static_cast<std::uint32_t>(k);
    std::stable_sort(order_.begin(), order_.end(),
                     [this](std::uint32_t a, std::uint32_t b) { return values_[a] < values_[b]; });
  }
}

// Rows 0 and 1 make the level formula: row 0's power, which must be a
// double, and a positive fall.
bool LevelSearch::StartsFormula(long double value) {
  if (count_ == 0) {
    front_ = static_cast<double>(value);
    return static_cast<long double>(front_) == value;
  }
  step_ = static_cast<double>(static_cast<long double>(front_) - value);
  return step_ > 0 && Formula(1) == value;
}

void LevelSearch::ReadAsNeeded(const TextTable& powers, const TextTable& loads,
                               std::int64_t levels) {
  active_ = levels >= 1;
  powers_ = &powers;
  loadTable_ = &loads;
  levels_ = levels;
}

bool LevelSearch::FindRead(long double value, std::size_t& offset) const {
  if (descending_) {
    if (GuessOffset(value, offset)) return true;
    const auto at = std::lower_bound(values_.begin(), values_.end(), value,
                                     [](long double a, long double v) { return a > v; });
    offset = static_cast<std::size_t>(at - values_.begin());
    return at != values_.end() && *at == value;
  }
  const auto at = std::find(values_.begin(), values_.end(), value);
  offset = static_cast<std::size_t>(at - values_.begin());
  return at != values_.end();
}

LevelSearch::Found LevelSearch::FindAsNeeded(long double value, double& load) const {
  std::size_t offset = 0;
  bool found = false;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    found = FindRead(value, offset);
    // The rows after those read, in order, up to the first equal one.
    while (!found && !stoppedEarly_ && !unsound_ && nextRow_ <= levels_ + 1) {
      long double read;
      if (!TryParseNumber(StoredAt(*powers_, 0, nextRow_).View(), read)) {
        stoppedEarly_ = true;
        break;
      }
      if (std::isnan(read)) {  // never equal; the rows after it are the backward pass's
        unsound_ = true;
        break;
      }
      if (!values_.empty() && !(read < values_.back())) descending_ = false;
      values_.push_back(read);
      ++nextRow_;
      if (read == value) {
        found = true;
        offset = values_.size() - 1;
      }
    }
    if (!found) return stoppedEarly_ || unsound_ ? Found::kAsk : Found::kNone;
  }
  const std::int64_t row = 2 + static_cast<std::int64_t>(offset);
  return TryParseStored(CellAt(*loadTable_, 2, row), load) ? Found::kRow : Found::kAsk;
}

LevelSearch::Found LevelSearch::FindAny(long double value, double& load) const {
  if (powers_) return FindAsNeeded(value, load);
  if (unsound_) return Found::kAsk;
  std::size_t offset = 0;
  bool found = false;
  if (descending_ && GuessOffset(value, offset)) {
    found = true;
  } else if (descending_) {
    // The first row whose power is not above the value.
    std::size_t first = 0, count = Count();
    while (count > 0) {
      const std::size_t half = count / 2;
      if (ValueAt(first + half) > value) {
        first += half + 1;
        count -= half + 1;
      } else {
        count = half;
      }
    }
    found = first < Count() && ValueAt(first) == value;
    offset = first;
  } else {
    const auto at =
        std::lower_bound(order_.begin(), order_.end(), value,
                         [this](std::uint32_t k, long double v) { return values_[k] < v; });
    found = at != order_.end() && values_[*at] == value;
    if (found) offset = *at;
  }
  if (!found) return stoppedEarly_ ? Found::kAsk : Found::kNone;
  if (!loadRead_[offset]) return Found::kAsk;
  load = loads_[offset];
  return Found::kRow;
}

// Levels run down by the step: the row a power should be in is read first.
// The powers fall strictly, so a row equal to the value is the only one; the
// guess needs no more precision than a double's to find it.
bool LevelSearch::GuessOffset(long double value, std::size_t& offset) const {
  const std::size_t count = Count();
  if (count < 2) return false;
  const double front = regular_ ? front_ : static_cast<double>(values_[0]);
  const double step = regular_ ? step_ : static_cast<double>(values_[0] - values_[1]);
  const double guess = (front - static_cast<double>(value)) / step;
  if (!(guess >= 0 && guess < static_cast<double>(count))) return false;
  const auto k = static_cast<std::size_t>(guess + 0.5);
  if (k >= count || ValueAt(k) != value) return false;
  offset = k;
  return true;
}

std::shared_ptr<const LevelSearch> LevelSearches::Get(const TextTable& powers,
                                                      const TextTable& loads, std::int64_t levels,
                                                      bool asNeeded) {
  auto& search = read_[{&powers, &loads, levels}];
  if (!search) {
    auto made = std::make_shared<LevelSearch>();
    if (asNeeded)
      made->ReadAsNeeded(powers, loads, levels);
    else
      made->Read(powers, loads, levels);
    search = std::move(made);
  }
  return search;
}

}  // namespace hydro
