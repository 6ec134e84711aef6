// The operating chart walks the backward pass once per level of the last
// stage, by the fast walk (FastBackwardPass: every table read once and
// searched by value). What the fast walk cannot settle by itself goes to
// DistributeLoad, so that the chart shows exactly what the backward pass
// gives, errors included.
#include "compute/chart/operating_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "compute/chart/level_totals.h"
#include "compute/pass/fast_backward_pass.h"
#include "compute/pass/forward_steps.h"
#include "compute/station/allowed_loads.h"
#include "tables/errors.h"
#include "tables/float_ops.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

// Each unit's head as the forward pass reads it; nothing when one is missing.
std::optional<std::vector<double>> ReadHeads(const BackwardPassSettings& settings,
                                             const TextTable& SG_Nap) {
  // Heads are read only in modes 0 and 1: mode 0 reads every unit's head from column 1, mode 1
  // reads unit u's head from column u. A head that does not parse or is not above 0 leaves the
  // whole chart without efficiencies.
  if (settings.mode != 0 && settings.mode != 1) return std::nullopt;
  std::vector<double> heads(std::max(settings.N, 0));
  for (int u = 1; u <= settings.N; ++u)
    if (!TryParseStored(SG_Nap.Cell(1, settings.mode == 0 ? 1 : u), heads[u - 1]) ||
        !(heads[u - 1] > 0))
      return std::nullopt;
  return heads;
}

bool EqualHeads(const std::vector<double>& heads) {
  // Exact equality. An empty list counts as equal, since heads[0] is never read then.
  return std::all_of(heads.begin(), heads.end(), [&](double h) { return h == heads[0]; });
}

// The heads weighted by the units' flows, summed in unit order.
long double HeadFlow(const double* Q, const std::vector<double>& heads) {
  long double weighted = 0;
  for (std::size_t u = 0; u < heads.size(); ++u)
    weighted += static_cast<long double>(heads[u]) * Q[u];
  return weighted;
}

// `headFlow` (HeadFlow of the units' flows) is read only when the heads differ.
std::optional<double> StationEfficiency(double P, double flowSum, const std::vector<double>& heads,
                                        bool equalHeads, long double headFlow) {
  if (!(flowSum > 0) || heads.empty()) return std::nullopt;
  // With equal heads the common head is used; otherwise the flow-weighted mean is used. For
  // example, heads 80 and 90 with flows 100 and 300 give (8000 + 27000) / 400 = 87.5.
  const double head = equalHeads ? heads[0] : static_cast<double>(headFlow / flowSum);
  // An Exception from Efficiency leaves this level without an efficiency and does not end the
  // chart.
  try {
    return StoreDouble(Efficiency(P, head, flowSum));
  } catch (const Exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<EqualLoading> ReadEqualLoading(const BackwardPassSettings& settings,
                                             const TextTable& SG_O, const TextTable& SG_1) {
  // As in ReadHeads, only modes 0 and 1 are read, and in mode 0 every unit takes its limits from
  // row 1 of SG_O. Row 0 of SG_1 holds the power points and row u holds unit u's flows. Any cell
  // that fails to parse gives no equal loading, and then equalFlow and fewest stay empty.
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
  // With running counts stored and no loads kept, the count is read directly; otherwise it is the
  // number of nonzero loads in the level's row of units entries.
  if (load.empty() && level < running.size()) return running[level];
  const double* L = load.data() + level * units;
  return static_cast<int>(std::count_if(L, L + units, [](double x) { return x != 0; }));
}

std::optional<WaterSaved> OperatingChart::Saved(std::size_t level) const {
  const std::size_t first = level * units;
  // The loads and flows of level l start at l * units in the flat arrays.
  return SavedAgainstEqual(equalFlow[level], {load.data() + first, std::size_t(units)},
                           {flow.data() + first, std::size_t(units)}, flowSum[level]);
}

std::optional<WaterSaved> OperatingChart::SavedAgainstFewest(std::size_t level) const {
  const std::size_t first = level * units;
  // The baseline is the flow of the fewest-units split, when there is one.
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
  // Levels start at row 2. A level marked kUnreachable gets no chart level, so chart level i is
  // SG_2 row rows[i].
  for (int row = 2; row < tables.SG_2.RowCount(); ++row)
    if (tables.SG_2.Cell(1, row) != kUnreachable) rows.push_back(row);
  const std::size_t levels = rows.size();

  FastBackwardPass fast;
  // Prepare may refuse the tables; every level then goes to DistributeLoad below.
  const bool ready = fast.Prepare(settings, backward);
  const std::optional<std::vector<double>> heads = ReadHeads(settings, tables.SG_Nap);
  const std::optional<EqualLoading> equal =
      figures == OperatingChartFigures::All ? ReadEqualLoading(settings, tables.SG_O, tables.SG_1)
                                            : std::nullopt;

  chart.powerText.reserve(levels);
  chart.power.resize(levels);
  // Running figures keep only the counts; the other figures keep every unit's load and flow,
  // levels * N entries each.
  const bool keepUnits = figures != OperatingChartFigures::Running;
  chart.load.resize(keepUnits ? levels * N : 0);
  chart.flow.resize(keepUnits ? levels * N : 0);
  if (!keepUnits) chart.running.resize(levels);
  chart.flowSum.resize(levels);
  chart.efficiency.resize(levels);
  chart.equalFlow.resize(levels);
  chart.fewest.resize(levels);
  chart.restrictions = settings.restrictions;
  chart.restrictions.resize(N);
  const bool equalHeads = heads && EqualHeads(*heads);
  // The flow-weighted head is summed only when the units' heads differ.
  const bool weighHeads = heads && !equalHeads;
  // Levels walked together, and between two questions to the control.
  constexpr std::size_t kLevelsPerBlock = 1024;
  std::vector<double> blockPower(kLevelsPerBlock), blockSum(kLevelsPerBlock);
  // Without the units' loads: the walks' totals alone where they apply, and
  // the loads and flows of a block's levels otherwise.
  std::optional<LevelTotals> totals;
  // LevelTotals needs Whole() searches and no per-unit output; otherwise DistributeMany walks each
  // level.
  if (ready && !keepUnits && LevelTotals::Applies(fast))
    totals.emplace(fast, weighHeads ? heads->data() : nullptr);
  std::vector<LevelTotals::Totals> blockTotals(totals ? kLevelsPerBlock : 0);
  // Without kept loads, a block's loads and flows go to these scratch arrays, which are reused for
  // every block.
  std::vector<double> blockLoad(keepUnits ? 0 : kLevelsPerBlock * N);
  std::vector<double> blockFlow(keepUnits ? 0 : kLevelsPerBlock * N);
  // walked[k] holds what the fast walk returned for level k of the block; parsed[k] holds whether
  // that level's text read as a number.
  std::unique_ptr<bool[]> walked(new bool[kLevelsPerBlock]);
  std::unique_ptr<bool[]> parsed(new bool[kLevelsPerBlock]);
  for (std::size_t first = 0; first < levels; first += kLevelsPerBlock) {
    // The control is asked once per block of 1024 levels and is given the number of levels done so
    // far.
    if (control &&
        !control->Continue(1, 1, static_cast<long long>(first), static_cast<long long>(levels)))
      throw PassCancelled();
    const std::size_t count = std::min(kLevelsPerBlock, levels - first);
    for (std::size_t k = 0; k < count; ++k) {
      const std::string_view text = tables.SG_2.Cell(0, rows[first + k]);
      chart.powerText.emplace_back(text);
      // A power that does not parse is walked as 0, but parsed[k] sends its level to
      // DistributeLoad.
      parsed[k] = TryParseStored(text, blockPower[k]);
      if (!parsed[k]) blockPower[k] = 0;
    }
    double* blockL = keepUnits ? chart.load.data() + first * N : blockLoad.data();
    double* blockQ = keepUnits ? chart.flow.data() + first * N : blockFlow.data();
    if (totals)
      totals->Find(blockPower.data(), count, blockTotals.data(), walked.get());
    else if (ready)
      fast.DistributeMany(blockPower.data(), count, blockL, blockQ, blockSum.data(), walked.get());
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t i = first + k;
      double* L = blockL + k * N;
      double* Q = blockQ + k * N;
      double P = blockPower[k];
      // A level the fast walk did not settle, whose text did not parse, or that has no prepared
      // walk is distributed by DistributeLoad. Anything DistributeLoad throws leaves
      // BuildOperatingChart.
      const bool walkedFast = ready && parsed[k] && walked[k];
      long double headFlow = 0;
      if (walkedFast && totals) {
        chart.flowSum[i] = blockTotals[k].flowSum;
        chart.running[i] = blockTotals[k].running;
        headFlow = blockTotals[k].headFlow;
      } else {
        if (!walkedFast) {
          BackwardPassSettings level = settings;
          level.powerText = chart.powerText[i];
          const Distribution d = DistributeLoad(level, backward);
          // P is taken from the level's text here, since the block's power for an unparsed text
          // was 0.
          P = StoreDouble(ParseNumber(chart.powerText[i]));
          for (int u = 0; u < N; ++u) {
            L[u] = d.load[u];
            Q[u] = d.flow[u];
          }
          blockSum[k] = d.flowSum;
        }
        chart.flowSum[i] = blockSum[k];
        if (!keepUnits)
          chart.running[i] =
              static_cast<int>(std::count_if(L, L + N, [](double x) { return x != 0; }));
        if (weighHeads) headFlow = HeadFlow(Q, *heads);
      }
      chart.power[i] = P;
      // Efficiency needs heads that were read; without them it stays empty.
      if (heads)
        chart.efficiency[i] = StationEfficiency(P, chart.flowSum[i], *heads, equalHeads, headFlow);
      if (equal) {
        // The equal-loading figures exist only for All, and only when SG_O and SG_1 read in full.
        chart.equalFlow[i] = equal->TotalFlow(P);
        chart.fewest[i] = equal->FewestUnits(P);
      }
    }
  }
  return chart;
}

}  // namespace hydro
