// The operating chart walks the backward pass once per level of the last
// stage. DistributeLoad searches each stage table row by row; here every table
// is read once (FastBackwardPass::Prepare) and searched by value, which gives
// the same row because a search takes the first row equal to the power. What
// the fast walk cannot settle by itself (a cell on the way that does not
// parse, a power that is no level, a missing table) goes to DistributeLoad, so
// that the chart shows exactly what the backward pass gives, errors included.
#include "compute/operating_chart.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "compute/allowed_loads.h"
#include "compute/forward_steps.h"
#include "compute/stage_tables.h"
#include "tables/errors.h"
#include "tables/float_ops.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

// A parsed value stored into a double, as the backward pass stores what it
// reads; false where that would throw.
bool TryStore(long double parsed, double& value) {
  const double stored = static_cast<double>(parsed);
  if (std::isinf(stored) && std::isfinite(parsed)) return false;
  value = stored;
  return true;
}

// ParseNumber stored into a double; false where that would throw.
bool TryParseStored(std::string_view text, double& value) {
  long double parsed;
  return TryParseNumber(text, parsed) && TryStore(parsed, value);
}

// A cell's number as TryParseNumber reads its text; a stage table's rows kept
// as numbers give it without their texts being made. Rows beyond every stored
// one read as empty text.
bool TryCellNumber(const TextTable& table, int col, std::int64_t row, long double& value) {
  if (row > INT_MAX) return false;
  return table.TryCellNumber(col, static_cast<int>(row), value);
}

std::int64_t LevelCount(double powerSum, double h) {
  return RoundHalfEven(CheckedDiv(powerSum, h));
}

// The rows one search of the backward pass walks, rows 2 ... levels + 1:
// column 0 of `powers` read up to the first cell that does not parse, and
// column 2 of `loads` beside it.
class LevelSearch {
 public:
  enum class Found { kRow, kNone, kAsk };  // kAsk: only the backward pass can tell

  void Read(const TextTable& powers, const TextTable& loads, std::int64_t levels) {
    active_ = levels >= 1;
    for (std::int64_t row = 2; row <= levels + 1; ++row) {
      long double value;
      if (!TryCellNumber(powers, 0, row, value)) {
        stoppedEarly_ = true;
        break;
      }
      if (std::isnan(value)) {  // never equal, and no order to search in
        unsound_ = true;
        break;
      }
      if (!values_.empty() && !(value < values_.back())) descending_ = false;
      values_.push_back(value);
      double load = 0;
      long double read;
      loadRead_.push_back(TryCellNumber(loads, 2, row, read) && TryStore(read, load));
      loads_.push_back(load);
    }
    count_ = values_.size();
    if (count_ >= 2) {
      front_ = static_cast<double>(values_[0]);
      step_ = static_cast<double>(values_[0] - values_[1]);
    }
    // Powers that are exactly front - k * step (a stage table's levels) are
    // not kept: each is made again when compared, and the search touches
    // only the loads.
    regular_ = descending_ && count_ >= 2;
    for (std::size_t k = 0; k < count_ && regular_; ++k) regular_ = Formula(k) == values_[k];
    if (regular_) std::vector<long double>().swap(values_);
    if (!descending_) {
      order_.resize(values_.size());
      for (std::size_t k = 0; k < order_.size(); ++k) order_[k] = static_cast<std::uint32_t>(k);
      std::stable_sort(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) {
        return values_[a] < values_[b];
      });
    }
  }

  // Whether the backward pass searches this table at all.
  bool Active() const { return active_; }

  // The load in the first row whose power equals the value.
  Found Find(long double value, double& load) const {
    if (unsound_) return Found::kAsk;
    std::size_t offset = 0;
    bool found = false;
    if (descending_ && GuessOffset(value, offset)) {
      found = true;
    } else if (descending_) {
      // The first row whose power is not above the value.
      std::size_t first = 0, count = count_;
      while (count > 0) {
        const std::size_t half = count / 2;
        if (ValueAt(first + half) > value) {
          first += half + 1;
          count -= half + 1;
        } else {
          count = half;
        }
      }
      found = first < count_ && ValueAt(first) == value;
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

 private:
  // Levels run down by the step: the row a power should be in is read first.
  // The powers fall strictly, so a row equal to the value is the only one;
  // the guess needs no more precision than a double's to find it.
  bool GuessOffset(long double value, std::size_t& offset) const {
    if (count_ < 2) return false;
    const double guess = (front_ - static_cast<double>(value)) / step_;
    if (!(guess >= 0 && guess < static_cast<double>(count_))) return false;
    const auto k = static_cast<std::size_t>(guess + 0.5);
    if (k >= count_ || ValueAt(k) != value) return false;
    offset = k;
    return true;
  }

  long double Formula(std::size_t k) const {
    return static_cast<long double>(front_ - static_cast<double>(k) * step_);
  }
  long double ValueAt(std::size_t k) const { return regular_ ? Formula(k) : values_[k]; }

  bool active_ = false;
  bool stoppedEarly_ = false;
  bool unsound_ = false;
  bool descending_ = true;
  bool regular_ = false;   // values_ let go: row k's power is Formula(k)
  std::size_t count_ = 0;  // rows read
  std::vector<long double> values_;
  double front_ = 0, step_ = 1;  // for the guess
  std::vector<double> loads_;
  std::vector<bool> loadRead_;
  std::vector<std::uint32_t> order_;  // offsets by ascending value, when not descending
};

// The backward pass with its tables read in advance. Distribute answers a
// power as DistributeLoad does, or says that it cannot.
class FastBackwardPass {
 public:
  // False when no level can be answered here (the backward pass would stop
  // at once, or reads something this walk does not hold).
  bool Prepare(const BackwardPassSettings& settings, const BackwardPassTables& tables) {
    try {
      return Read(settings, tables);
    } catch (const Exception&) {
      return false;
    }
  }

  // The loads and flows of units 1 ... N into L and Q, and their flow sum.
  bool Distribute(double P, double* L, double* Q, double& flowSum) const {
    try {
      return Walk(P, L, Q, flowSum);
    } catch (const Exception&) {
      return false;
    }
  }

 private:
  double FlowAt(int u, int c) const { return flows_[Index(u, c)]; }
  bool FlowRead(int u, int c) const { return flowRead_[Index(u, c)]; }

  std::size_t Index(int u, int c) const {
    return static_cast<std::size_t>(u - 1) * M_ + static_cast<std::size_t>(c - 1);
  }

  bool Read(const BackwardPassSettings& settings, const BackwardPassTables& tables) {
    N_ = settings.N;
    M_ = static_cast<std::size_t>(std::max(settings.M, 0));
    if (N_ < 2) return false;
    const double h = settings.h;
    pmin_.assign(N_, 0);
    pmax_.assign(N_, 0);
    if (settings.mode == 0 || settings.mode == 1) {
      for (int u = 1; u <= N_; ++u) {
        const int row = settings.mode == 0 ? 1 : u;
        if (!TryParseStored(tables.SG_O.Cell(1, row), pmin_[u - 1]) ||
            !TryParseStored(tables.SG_O.Cell(2, row), pmax_[u - 1]))
          return false;
      }
    }
    double S = 0;
    for (int u = 1; u <= N_; ++u) S = StoreDouble(CheckedAdd(S, pmax_[u - 1]));

    searches_.assign(N_ + 1, LevelSearch());
    const TextTable* last = FindStageTable(tables.owner, N_ - 1);
    if (last == nullptr) return false;
    searches_[N_].Read(tables.SG_2, *last, LevelCount(S, h));
    for (int i = 2; i <= N_; ++i) {
      const int u = N_ - i + 1;
      S = StoreDouble(CheckedSub(S, pmax_[u]));
      const std::int64_t levels = LevelCount(S, h);
      if (u == 1 || levels < 1) continue;
      const TextTable* stage = FindStageTable(tables.owner, u - 1);
      if (stage == nullptr) return false;
      searches_[u].Read(*stage, *stage, levels);
    }

    // Every power point is read for every unit: one that does not parse stops
    // the backward pass whatever the power.
    points_.resize(M_);
    pointOrder_.clear();
    for (int c = 1; c <= static_cast<int>(M_); ++c) {
      if (!TryParseNumber(tables.SG_1.Cell(c, 0), points_[c - 1])) return false;
      if (std::isnan(points_[c - 1])) return false;
      pointOrder_.push_back(c);
    }
    std::stable_sort(pointOrder_.begin(), pointOrder_.end(),
                     [this](int a, int b) { return points_[a - 1] < points_[b - 1]; });
    // A load is a double: only a point that a double holds exactly can equal
    // it. Equal points stand together in pointOrder_, in column order.
    columnsOf_.clear();
    for (std::size_t k = 0; k < pointOrder_.size(); ++k) {
      const long double point = points_[pointOrder_[k] - 1];
      const double asDouble = static_cast<double>(point);
      if (static_cast<long double>(asDouble) != point) continue;
      auto [it, added] = columnsOf_.try_emplace(asDouble, k, k + 1);
      if (!added) it->second.second = k + 1;
    }
    // Whole points (the usual ones) are also found by index, without hashing.
    wholeColumns_.clear();
    for (const auto& [point, run] : columnsOf_) {
      if (!(point >= 0 && point < kWholePoints) || point != std::floor(point)) continue;
      const auto index = static_cast<std::size_t>(point);
      if (index >= wholeColumns_.size()) wholeColumns_.resize(index + 1, {0, 0});
      wholeColumns_[index] = run;
    }
    flows_.assign(static_cast<std::size_t>(N_) * M_, 0);
    flowRead_.assign(flows_.size(), false);
    flowEmpty_.assign(flows_.size(), false);
    for (int u = 1; u <= N_; ++u) {
      for (int c = 1; c <= static_cast<int>(M_); ++c) {
        const std::string_view text = tables.SG_1.Cell(c, u);
        flowEmpty_[Index(u, c)] = text.empty();
        flowRead_[Index(u, c)] = TryParseStored(text, flows_[Index(u, c)]);
      }
    }
    restrictions_ = settings.restrictions;
    return true;
  }

  // The columns whose power point equals the load, in column order.
  std::pair<const int*, const int*> ColumnsAt(double load) const {
    if (load >= 0 && load < static_cast<double>(wholeColumns_.size()) && load == std::floor(load)) {
      const auto& run = wholeColumns_[static_cast<std::size_t>(load)];
      return {pointOrder_.data() + run.first, pointOrder_.data() + run.second};
    }
    const auto it = columnsOf_.find(load);
    if (it == columnsOf_.end()) return {nullptr, nullptr};
    return {pointOrder_.data() + it->second.first, pointOrder_.data() + it->second.second};
  }

  bool Walk(double P, double* L, double* Q, double& flowSum) const {
    const int N = N_;
    std::fill(L, L + N, 0.0);
    std::fill(Q, Q + N, 0.0);
    // A power that is no level is the backward pass's own affair.
    if (searches_[N].Find(P, L[N - 1]) != LevelSearch::Found::kRow) return false;

    double rest = P;
    for (int u = N - 1; u >= 1; --u) {
      rest = StoreDouble(CheckedSub(rest, L[u]));
      if (u == 1) {
        L[0] = rest;
        break;
      }
      if (!searches_[u].Active()) continue;
      const LevelSearch::Found found = searches_[u].Find(rest, L[u - 1]);
      if (found == LevelSearch::Found::kAsk) return false;
    }

    // Each unit's flow: none when it stops, else that of the first column of
    // its load with a flow; a load it may not take is the backward pass's.
    for (int u = 1; u <= N; ++u) {
      if (L[u - 1] == 0 && RestrictionOf(restrictions_, u).mustRun) return false;
      if (L[u - 1] == 0) continue;
      if (!IsAllowedLoad(L[u - 1], pmin_[u - 1], pmax_[u - 1], RestrictionOf(restrictions_, u)))
        return false;
      const auto [first, end] = ColumnsAt(L[u - 1]);
      bool found = false;
      for (const int* c = first; c != end && !found; ++c) {
        if (flowEmpty_[Index(u, *c)]) continue;
        if (!FlowRead(u, *c)) return false;
        Q[u - 1] = FlowAt(u, *c);
        found = true;
      }
      if (!found) return false;
    }

    flowSum = 0;
    for (int u = 1; u <= N; ++u) flowSum = StoreDouble(CheckedAdd(flowSum, Q[u - 1]));
    return true;
  }

  int N_ = 0;
  std::size_t M_ = 0;
  std::vector<double> pmin_, pmax_;
  std::vector<LevelSearch> searches_;  // by unit; entry N searches SG_2
  std::vector<long double> points_;    // SG_1 row 0, columns 1 ... M
  std::vector<int> pointOrder_;        // columns by ascending power point
  // Each power point a double holds: its run [first, end) in pointOrder_.
  std::unordered_map<double, std::pair<std::size_t, std::size_t>> columnsOf_;
  // The runs of whole points below kWholePoints by the point; an empty run
  // where no point is that number.
  static constexpr double kWholePoints = 1 << 20;
  std::vector<std::pair<std::size_t, std::size_t>> wholeColumns_;
  std::vector<double> flows_;
  std::vector<bool> flowRead_;
  std::vector<bool> flowEmpty_;
  std::vector<UnitRestriction> restrictions_;
};

// Each unit's head as the forward pass reads it; nothing when one is missing.
std::optional<std::vector<double>> ReadHeads(const BackwardPassSettings& settings,
                                             const TextTable& SG_Nap) {
  if (settings.mode != 0 && settings.mode != 1) return std::nullopt;
  std::vector<double> heads(std::max(settings.N, 0));
  for (int u = 1; u <= settings.N; ++u)
    if (!TryParseStored(SG_Nap.Cell(1, settings.mode == 0 ? 1 : u), heads[u - 1]) ||
        !(heads[u - 1] > 0))
      return std::nullopt;
  return heads;
}

std::optional<double> StationEfficiency(double P, const double* Q, double flowSum,
                                        const std::vector<double>& heads) {
  if (!(flowSum > 0) || heads.empty()) return std::nullopt;
  bool equalHeads = true;
  long double weighted = 0;
  for (std::size_t u = 0; u < heads.size(); ++u) {
    equalHeads = equalHeads && heads[u] == heads[0];
    weighted += static_cast<long double>(heads[u]) * Q[u];
  }
  const double head = equalHeads ? heads[0] : static_cast<double>(weighted / flowSum);
  try {
    return StoreDouble(Efficiency(P, head, flowSum));
  } catch (const Exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<EqualLoading> ReadEqualLoading(const BackwardPassSettings& settings,
                                             const TextTable& SG_O, const TextTable& SG_1) {
  if (settings.mode != 0 && settings.mode != 1) return std::nullopt;
  const int N = std::max(settings.N, 0);
  const int M = std::max(settings.M, 0);
  std::vector<double> points(M), pmin(N), pmax(N);
  std::vector<std::vector<double>> flows(N, std::vector<double>(M));
  for (int c = 1; c <= M; ++c)
    if (!TryParseStored(SG_1.Cell(c, 0), points[c - 1])) return std::nullopt;
  for (int u = 1; u <= N; ++u) {
    const int row = settings.mode == 0 ? 1 : u;
    if (!TryParseStored(SG_O.Cell(1, row), pmin[u - 1]) ||
        !TryParseStored(SG_O.Cell(2, row), pmax[u - 1]))
      return std::nullopt;
    for (int c = 1; c <= M; ++c)
      if (!TryParseStored(SG_1.Cell(c, u), flows[u - 1][c - 1])) return std::nullopt;
  }
  return EqualLoading(points, flows, std::move(pmin), std::move(pmax), settings.restrictions);
}

int OperatingChart::Running(std::size_t level) const {
  if (load.empty() && level < running.size()) return running[level];
  const double* L = load.data() + level * units;
  return static_cast<int>(std::count_if(L, L + units, [](double x) { return x != 0; }));
}

std::optional<WaterSaved> OperatingChart::Saved(std::size_t level) const {
  const std::size_t first = level * units;
  return SavedAgainstEqual(equalFlow[level], {load.data() + first, std::size_t(units)},
                           {flow.data() + first, std::size_t(units)}, flowSum[level]);
}

std::optional<WaterSaved> OperatingChart::SavedAgainstFewest(std::size_t level) const {
  const std::size_t first = level * units;
  const std::optional<double> baseline =
      fewest[level] ? std::optional(fewest[level]->flow) : std::nullopt;
  return SavedAgainstEqual(baseline, {load.data() + first, std::size_t(units)},
                           {flow.data() + first, std::size_t(units)}, flowSum[level]);
}

OperatingChart BuildOperatingChart(const BackwardPassSettings& settings,
                                   const OperatingChartTables& tables, PassControl* control,
                                   OperatingChartFigures figures) {
  const BackwardPassTables backward{tables.owner, tables.SG_O, tables.SG_1, tables.SG_2};
  // One unit has no stage table to walk: the backward pass refuses every power.
  if (settings.N == 1) throw SingleUnitDistribution();
  OperatingChart chart;
  const int N = std::max(settings.N, 0);
  chart.units = N;
  // A level no allowed loads reach has no distribution: the chart leaves it out.
  std::vector<int> rows;
  for (int row = 2; row < tables.SG_2.RowCount(); ++row)
    if (tables.SG_2.Cell(1, row) != kUnreachable) rows.push_back(row);
  const std::size_t levels = rows.size();

  FastBackwardPass fast;
  const bool ready = fast.Prepare(settings, backward);
  const std::optional<std::vector<double>> heads = ReadHeads(settings, tables.SG_Nap);
  const std::optional<EqualLoading> equal =
      figures == OperatingChartFigures::All ? ReadEqualLoading(settings, tables.SG_O, tables.SG_1)
                                            : std::nullopt;

  chart.powerText.reserve(levels);
  chart.power.resize(levels);
  const bool keepUnits = figures != OperatingChartFigures::Running;
  chart.load.resize(keepUnits ? levels * N : 0);
  chart.flow.resize(keepUnits ? levels * N : 0);
  if (!keepUnits) chart.running.resize(levels);
  std::vector<double> levelLoad(keepUnits ? 0 : N), levelFlow(keepUnits ? 0 : N);
  chart.flowSum.resize(levels);
  chart.efficiency.resize(levels);
  chart.equalFlow.resize(levels);
  chart.fewest.resize(levels);
  chart.restrictions = settings.restrictions;
  chart.restrictions.resize(N);
  // Levels between two questions to the control.
  constexpr std::size_t kLevelsPerReport = 1024;
  for (std::size_t i = 0; i < levels; ++i) {
    if (control && i % kLevelsPerReport == 0 &&
        !control->Continue(1, 1, static_cast<long long>(i), static_cast<long long>(levels)))
      throw PassCancelled();
    const std::string_view text = tables.SG_2.Cell(0, rows[i]);
    chart.powerText.emplace_back(text);
    double* L = keepUnits ? chart.load.data() + i * N : levelLoad.data();
    double* Q = keepUnits ? chart.flow.data() + i * N : levelFlow.data();
    double P = 0;
    const bool fastDone =
        ready && TryParseStored(text, P) && fast.Distribute(P, L, Q, chart.flowSum[i]);
    if (!fastDone) {
      BackwardPassSettings level = settings;
      level.powerText = text;
      const Distribution d = DistributeLoad(level, backward);
      P = StoreDouble(ParseNumber(text));
      for (int u = 0; u < N; ++u) {
        L[u] = d.load[u];
        Q[u] = d.flow[u];
      }
      chart.flowSum[i] = d.flowSum;
    }
    chart.power[i] = P;
    if (heads) chart.efficiency[i] = StationEfficiency(P, Q, chart.flowSum[i], *heads);
    if (!keepUnits)
      chart.running[i] = static_cast<int>(std::count_if(L, L + N, [](double x) { return x != 0; }));
    if (equal) {
      chart.equalFlow[i] = equal->TotalFlow(P);
      chart.fewest[i] = equal->FewestUnits(P);
    }
  }
  return chart;
}

}  // namespace hydro
