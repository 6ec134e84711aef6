// The backward pass with its stage tables read once: see fast_backward_pass.h.
#include "compute/pass/fast_backward_pass.h"

#include <algorithm>
#include <cmath>

#include "compute/pass/stage_tables.h"
#include "compute/station/allowed_loads.h"
#include "tables/errors.h"
#include "tables/float_ops.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

// The load as an index below `size` where it is a whole number in [0, size).
bool WholeIndex(double load, std::size_t size, std::size_t& index) {
  if (!(load >= 0 && load < static_cast<double>(size))) return false;
  index = static_cast<std::size_t>(load);
  return static_cast<double>(index) == load;
}

std::int64_t LevelCount(double powerSum, double h) {
  return RoundHalfEven(CheckedDiv(powerSum, h));
}

}  // namespace

bool FastBackwardPass::Prepare(const BackwardPassSettings& settings,
                               const BackwardPassTables& tables, LevelSearches* shared,
                               bool asNeeded) {
  try {
    return Read(settings, tables, shared, asNeeded);
  } catch (const Exception&) {
    return false;
  }
}

bool FastBackwardPass::Distribute(double P, double* L, double* Q, double& flowSum) const {
  bool done = false;
  DistributeMany(&P, 1, L, Q, &flowSum, &done);
  return done;
}

bool FastBackwardPass::Read(const BackwardPassSettings& settings, const BackwardPassTables& tables,
                            LevelSearches* shared, bool asNeeded) {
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

  searches_.assign(N_ + 1, nullptr);
  LevelSearches own;
  LevelSearches& read = shared ? *shared : own;
  const TextTable* last = FindStageTable(tables.owner, N_ - 1);
  if (last == nullptr) return false;
  searches_[N_] = read.Get(tables.SG_2, *last, LevelCount(S, h), asNeeded);
  for (int i = 2; i <= N_; ++i) {
    const int u = N_ - i + 1;
    S = StoreDouble(CheckedSub(S, pmax_[u]));
    const std::int64_t levels = LevelCount(S, h);
    if (u == 1 || levels < 1) continue;
    const TextTable* stage = FindStageTable(tables.owner, u - 1);
    if (stage == nullptr) return false;
    searches_[u] = read.Get(*stage, *stage, levels, asNeeded);
  }

  wholeWalk_ = std::all_of(searches_.begin() + 2, searches_.end(), [](const auto& search) {
    return !search || !search->Active() || search->Whole();
  });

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
  restrictions_ = settings.restrictions;
  if (asNeeded) {
    flowTable_ = &tables.SG_1;
    return true;
  }
  wholeLoads_ = 0;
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
  TabulateWholeLoads();
  return true;
}

// Most loads a walk meets are whole: each unit's flow at each of them is
// found once here.
void FastBackwardPass::TabulateWholeLoads() {
  const std::size_t loads = wholeColumns_.empty() ? 1 : wholeColumns_.size();
  if (static_cast<std::size_t>(N_) * loads > kMostTabulatedFlows) return;
  wholeFlow_.assign(static_cast<std::size_t>(N_) * loads, 0);
  wholeFlowFound_.assign(wholeFlow_.size(), 0);
  for (int u = 1; u <= N_; ++u)
    for (std::size_t load = 0; load < loads; ++load) {
      const std::size_t at = static_cast<std::size_t>(u - 1) * loads + load;
      wholeFlowFound_[at] = UnitFlow(u, static_cast<double>(load), wholeFlow_[at]);
    }
  wholeLoads_ = loads;
}

// The columns whose power point equals the load, in column order.
std::pair<const int*, const int*> FastBackwardPass::ColumnsAt(double load) const {
  std::size_t index = 0;
  if (WholeIndex(load, wholeColumns_.size(), index)) {
    const auto& run = wholeColumns_[index];
    return {pointOrder_.data() + run.first, pointOrder_.data() + run.second};
  }
  const auto it = columnsOf_.find(load);
  if (it == columnsOf_.end()) return {nullptr, nullptr};
  return {pointOrder_.data() + it->second.first, pointOrder_.data() + it->second.second};
}

void FastBackwardPass::DistributeMany(const double* P, std::size_t count, double* L, double* Q,
                                      double* flowSum, bool* done) const {
  const auto N = static_cast<std::size_t>(N_);
  std::vector<double> rest(P, P + count);
  for (std::size_t i = 0; i < count; ++i) {
    try {
      done[i] = FirstLoad(P[i], L + i * N);
    } catch (const Exception&) {
      done[i] = false;
    }
  }
  // Stage by stage: unit u's load from the rest that units u + 1 ... N left.
  for (int u = N_ - 1; u >= 1; --u) {
    const LevelSearch* search =
        u > 1 && searches_[u] && searches_[u]->Active() ? searches_[u].get() : nullptr;
    for (std::size_t i = 0; i < count; ++i) {
      if (!done[i]) continue;
      double* loads = L + i * N;
      if (wholeWalk_) {
        rest[i] -= loads[u];  // exact, as the checked subtraction would be
      } else {
        try {
          rest[i] = StoreDouble(CheckedSub(rest[i], loads[u]));
        } catch (const Exception&) {
          done[i] = false;
          continue;
        }
      }
      if (u == 1)
        loads[0] = rest[i];
      else if (search && search->Find(rest[i], loads[u - 1]) == LevelSearch::Found::kAsk)
        done[i] = false;
    }
  }
  for (std::size_t i = 0; i < count; ++i)
    if (done[i]) done[i] = UnitFlows(L + i * N, Q + i * N);
  // The sums in unit order, unit by unit for all the powers, so that the
  // powers' sums interleave.
  std::fill(flowSum, flowSum + count, 0.0);
  for (std::size_t u = 0; u < N; ++u)
    for (std::size_t i = 0; i < count; ++i) {
      if (!done[i]) continue;
      try {
        flowSum[i] = StoreDouble(CheckedAdd(flowSum[i], Q[i * N + u]));
      } catch (const Exception&) {
        done[i] = false;
      }
    }
}

// Unit N's load for the power: a power that is no level is the backward
// pass's own affair.
bool FastBackwardPass::FirstLoad(double P, double* L) const {
  std::fill(L, L + N_, 0.0);
  return searches_[N_]->Find(P, L[N_ - 1]) == LevelSearch::Found::kRow;
}

// UnitFlow of every unit, from the table of whole loads where it holds them.
bool FastBackwardPass::UnitFlows(const double* L, double* Q) const {
  const int N = N_;
  for (int u = 1; u <= N; ++u) {
    if (!FlowOf(u, L[u - 1], Q[u - 1])) return false;
  }
  return true;
}

// UnitFlow, from the table of whole loads where it holds the load.
bool FastBackwardPass::FlowOf(int u, double load, double& flow) const {
  std::size_t index = 0;
  if (!WholeIndex(load, wholeLoads_, index)) return UnitFlow(u, load, flow);
  const std::size_t at = static_cast<std::size_t>(u - 1) * wholeLoads_ + index;
  flow = wholeFlow_[at];
  return wholeFlowFound_[at] != 0;
}

// Unit u's flow at a load: none when it stops, else that of the first column
// of its load with a flow; a load it may not take is the backward pass's.
bool FastBackwardPass::UnitFlow(int u, double load, double& flow) const {
  const UnitRestriction& restriction = RestrictionOf(restrictions_, u);
  flow = 0;
  if (load == 0) return !restriction.mustRun;
  if (!IsAllowedLoad(load, pmin_[u - 1], pmax_[u - 1], restriction)) return false;
  const auto [first, end] = ColumnsAt(load);
  for (const int* c = first; c != end; ++c) {
    if (flowTable_) {
      const std::string_view text = flowTable_->Cell(*c, u);
      if (text.empty()) continue;
      return TryParseStored(text, flow);
    }
    if (flowEmpty_[Index(u, *c)]) continue;
    if (!FlowRead(u, *c)) return false;
    flow = FlowAt(u, *c);
    return true;
  }
  return false;
}

BackwardWalk::BackwardWalk(const BackwardPassSettings& settings, const BackwardPassTables& tables,
                           LevelSearches* shared)
    : settings_(settings), tables_(tables) {
  ready_ = fast_.Prepare(settings_, tables_, shared, true);
}

Distribution BackwardWalk::Distribute(std::string_view powerText) const {
  double P = 0;
  if (ready_ && TryParseStored(powerText, P)) {
    const int N = std::max(settings_.N, 0);
    Distribution d;
    d.load.SetLength(N);
    d.flow.SetLength(N);
    std::vector<double> L(N), Q(N);
    if (fast_.Distribute(P, L.data(), Q.data(), d.flowSum)) {
      for (int u = 0; u < N; ++u) {
        d.load[u] = L[u];
        d.flow[u] = Q[u];
      }
      return d;
    }
  }
  BackwardPassSettings settings = settings_;
  settings.powerText = powerText;
  return DistributeLoad(settings, tables_);
}

}  // namespace hydro
