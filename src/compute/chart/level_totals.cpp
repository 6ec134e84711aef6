// A walk from a power down the stages is decided, from stage u on, by the
// rest it carries into stage u alone: the loads of units 1 ... u, their
// flows and the sums made of them in unit order follow from it. Where every
// search is Whole() (the tables a pass leaves), the rests are whole numbers,
// each a row of its stage or no row at all, so the totals of units 1 ... u
// are made once for every row of stage u, from stage 2 up, and a power's
// walk is one step onto them. Elsewhere (Applies() false) each power is
// walked in full (FastBackwardPass::DistributeMany).
#include "compute/chart/level_totals.h"

#include "tables/errors.h"
#include "tables/float_ops.h"

namespace hydro {

LevelTotals::LevelTotals(const FastBackwardPass& walk, const double* heads)
    : walk_(walk), heads_(heads) {
  const auto N = static_cast<std::size_t>(walk.N_);
  flowSums_.resize(N);
  running_.resize(N);
  headFlows_.resize(heads ? N : 0);
  atZero_.resize(N);
  for (int u = 2; u <= walk.N_ - 1; ++u) MakeStage(u);
}

// The totals at every row of stage u's search, from those of stage u - 1.
void LevelTotals::MakeStage(int u) {
  const LevelSearch* search = walk_.searches_[u].get();
  if (!search || !search->Active()) return;
  const std::size_t rows = search->Rows();
  std::vector<double>& sums = flowSums_[u];
  std::vector<int>& running = running_[u];
  sums.assign(rows, 0);
  running.assign(rows, -1);
  if (heads_) headFlows_[u].assign(rows, 0);
  const LevelSearch* before = u > 2 ? walk_.searches_[u - 1].get() : nullptr;
  if (before && !before->Active()) before = nullptr;
  for (std::size_t k = 0; k < rows; ++k) {
    if (!search->LoadRead(k)) continue;  // the backward pass's affair
    const double load = search->Load(k);
    const double rest = search->RowPower(k) - load;
    std::size_t row = 0;
    if (!heads_ && before && before->WholeRow(rest, row)) {
      // The usual step: onto a row of the stage below.
      double flow = 0;
      if (running_[u - 1][row] < 0 || !walk_.FlowOf(u, load, flow)) continue;
      try {
        sums[k] = StoreDouble(CheckedAdd(flowSums_[u - 1][row], flow));
      } catch (const Exception&) {
        continue;
      }
      running[k] = running_[u - 1][row] + (load != 0);
      continue;
    }
    const Prefix made = Add(From(u - 1, rest), u, load);
    sums[k] = made.flowSum;
    running[k] = made.running;
    if (heads_) headFlows_[u][k] = made.headFlow;
  }
  atZero_[u] = Add(From(u - 1, 0), u, 0);
}

// Unit u added to the totals of units 1 ... u - 1 at a load.
LevelTotals::Prefix LevelTotals::Add(const Prefix& before, int u, double load) const {
  Prefix after;
  double flow = 0;
  if (before.running < 0 || !walk_.FlowOf(u, load, flow)) return after;
  try {
    after.flowSum = StoreDouble(CheckedAdd(before.flowSum, flow));
  } catch (const Exception&) {
    return after;
  }
  after.running = before.running + (load != 0);
  if (heads_) after.headFlow = before.headFlow + static_cast<long double>(heads_[u - 1]) * flow;
  return after;
}

// The totals of units 1 ... u from a rest, as the walk goes on from stage u.
LevelTotals::Prefix LevelTotals::From(int u, double rest) const {
  if (u == 1) return Add(Prefix{0, 0, 0}, 1, rest);  // unit 1 takes the rest
  const LevelSearch* search = walk_.searches_[u].get();
  if (search && search->Active()) {
    std::size_t row = 0;
    if (search->WholeRow(rest, row))
      return Prefix{flowSums_[u][row], running_[u][row], heads_ ? headFlows_[u][row] : 0};
    if (search->StoppedEarly()) return Prefix{};  // the backward pass's affair
    if (rest == 0) return atZero_[u];
  }
  return Add(From(u - 1, rest), u, 0);  // unit u stays stopped
}

bool LevelTotals::Applies(const FastBackwardPass& walk) {
  return walk.wholeWalk_ && !walk.flowTable_;
}

void LevelTotals::Find(const double* P, std::size_t count, Totals* totals, bool* done) const {
  const int N = walk_.N_;
  const LevelSearch& last = *walk_.searches_[N];
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t row = 0;
    done[i] = false;
    if (!last.Active() || !last.WholeRow(P[i], row) || !last.LoadRead(row)) continue;
    const double load = last.Load(row);
    const Prefix total = Add(From(N - 1, P[i] - load), N, load);
    if (total.running < 0) continue;
    totals[i] = Totals{total.flowSum, total.running, total.headFlow};
    done[i] = true;
  }
}

}  // namespace hydro
