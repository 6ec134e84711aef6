/*
 * Builds the net-head model's per-unit load and flow tables, and solves the loop between flows and
 * heads. The constructor keeps only loads that have a flow on every sheet and stores those flows
 * by sheet for Flow to interpolate. ConsistentSplit iterates over the whole station, and
 * PenstockFixedPoint iterates inside one penstock at a given gross head. Each stops once no head
 * moves more than kHeadSettled, and each throws through Unsettled after kMostHeadRounds rounds.
 */
#include "compute/net_head/net_head_model.h"

#include <cmath>
#include <limits>

#include "tables/errors.h"
#include "tables/float_ops.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

[[noreturn]] void Unsettled(double head) {
  throw ERangeError("Напоры агрегатов не сходятся (последний " + MetresText(head) +
                    " м): потери растут быстрее, чем расход");
}

}  // namespace

NetHeadModel::NetHeadModel(const Station& station, const HeadFamily& family, NetHeadInputs inputs,
                           double upstreamLevel)
    : station_(station), family_(family), inputs_(std::move(inputs)), upstream_(upstreamLevel) {
  // Runs before any table is built, so the curves and penstocks read below are well formed.
  CheckNetHeadInputs(station_, family_, inputs_, upstream_);
  penstockOf_ = PenstockOfUnits(inputs_, station_.UnitCount());
  for (const Penstock& penstock : inputs_.penstocks) lossless_ = lossless_ && penstock.Lossless();
  const std::vector<HeadSheet>& sheets = family_.Sheets();
  const std::vector<double>& points = family_.PowerPoints();
  for (int u = 1; u <= station_.UnitCount(); ++u) {
    const StationUnit& unit = station_.units[u - 1];
    // A column missing on any sheet becomes NaN; otherwise the first sheet's flow stands for it.
    std::vector<double> everySheet(points.size(), std::numeric_limits<double>::quiet_NaN());
    for (std::size_t j = 0; j < points.size(); ++j) {
      bool all = true;
      for (const HeadSheet& sheet : sheets) all = all && sheet.flows[u - 1][j].has_value();
      if (all) everySheet[j] = *sheets.front().flows[u - 1][j];
    }
    loads_.push_back(
        AllowedLoads(points, everySheet.data(), unit.pmin, unit.pmax, unit.restriction));
    std::vector<std::vector<double>> bySheet;
    for (const HeadSheet& sheet : sheets) {
      std::vector<double> flows;
      for (const UnitLoad& load : loads_.back())
        flows.push_back(*sheet.flows[u - 1][load.column - 1]);
      bySheet.push_back(std::move(flows));
    }
    flows_.push_back(std::move(bySheet));
  }
}

NetHeadSplit ConsistentSplit(const NetHeadModel& model, const std::vector<int>& pick) {
  const int N = model.UnitCount();
  const NetHeadInputs& inputs = model.Inputs();
  NetHeadSplit split;
  split.load.assign(N, 0);
  split.flow.assign(N, 0);
  // Heads start with no penstock loss, at the tailwater of the curve's first discharge.
  split.head.assign(N, model.UpstreamLevel() - model.TailwaterLevel(inputs.tailwater.First()));
  for (int u = 1; u <= N; ++u)
    if (pick[u - 1] >= 0) split.load[u - 1] = model.Loads(u)[pick[u - 1]].power;
  std::vector<double> penstockFlow(inputs.penstocks.size());
  // Each round takes flows at the current heads, sums them per penstock and for the station, then
  // sets every head to upstream less tailwater less its penstock's loss; there are at most
  // kMostHeadRounds + 1 rounds.
  for (int round = 0;; ++round) {
    split.totalFlow = 0;
    std::fill(penstockFlow.begin(), penstockFlow.end(), 0);
    for (int u = 1; u <= N; ++u) {
      if (pick[u - 1] < 0) continue;
      split.flow[u - 1] = model.Flow(u, pick[u - 1], model.Bracket(u, split.head[u - 1]));
      split.totalFlow += split.flow[u - 1];
      if (model.PenstockOf(u) >= 0) penstockFlow[model.PenstockOf(u)] += split.flow[u - 1];
    }
    split.tailwaterLevel = model.TailwaterLevel(split.totalFlow);
    double moved = 0;
    for (int u = 1; u <= N; ++u) {
      const int p = model.PenstockOf(u);
      const double head = model.UpstreamLevel() - split.tailwaterLevel -
                          (p >= 0 ? inputs.penstocks[p].Loss(penstockFlow[p]) : 0);
      moved = std::max(moved, std::abs(head - split.head[u - 1]));
      split.head[u - 1] = head;
    }
    if (moved <= kHeadSettled) break;
    if (round == kMostHeadRounds) Unsettled(split.head.front());
  }
  // The flows as the engine reads every flow, through their text, and
  // summed as the backward pass sums them.
  split.totalFlow = 0;
  for (int u = 1; u <= N; ++u) {
    if (pick[u - 1] >= 0)
      split.flow[u - 1] = StoreDouble(ParseNumber(NumberText(split.flow[u - 1])));
    split.totalFlow = StoreDouble(CheckedAdd(split.totalFlow, split.flow[u - 1]));
  }
  return split;
}

double PenstockFixedPoint(const NetHeadModel& model, const Penstock& penstock,
                          const std::vector<int>& units, const int* pick, double grossHead,
                          double& head) {
  // E.g. gross head 100 m, k = 0.001 and units giving 50 m3/s at 100 m: a loss of 2.5 m gives a
  // next head of 97.5 m.
  head = grossHead;
  for (int round = 0;; ++round) {
    double flow = 0;
    for (std::size_t i = 0; i < units.size(); ++i)
      if (pick[i] >= 0) flow += model.Flow(units[i], pick[i], model.Bracket(units[i], head));
    const double next = grossHead - penstock.Loss(flow);
    const bool settled = std::abs(next - head) <= kHeadSettled;
    head = next;
    // The returned flow was taken at the head before the last step.
    if (settled) return flow;
    if (round == kMostHeadRounds) Unsettled(head);
  }
}

}  // namespace hydro
