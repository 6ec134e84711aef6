/*
 * Finds, for every station level or one asked power, the least total flow whose unit heads agree
 * with the tailwater that flow itself gives. NetHeadPasses runs one engine pass at the tailwater
 * of a guessed discharge and turns penstock-group loads into per-unit picks. Solve makes each pick
 * consistent with ConsistentSplit and keeps the least split per level. A level is marked settled
 * once its own tailwater lies within the tolerance of the pass's. NextDischarge chooses the next
 * pass from the unsettled levels, and a level whose discharge was already passed becomes stuck.
 */
#include "compute/net_head/net_head_levels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "compute/net_head/penstock_groups.h"
#include "compute/pass/fast_backward_pass.h"
#include "compute/pass/level_search.h"
#include "compute/pass/station_pass.h"
#include "compute/station/allowed_loads.h"
#include "tables/errors.h"
#include "tables/float_ops.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

// The splits one pass at a discharge gives: each level's loads as picks of
// every unit's allowed loads.
struct PassOutcome {
  std::vector<std::string> texts;       // the levels, as SG_2 shows them
  std::vector<std::vector<int>> picks;  // by level
};

class NetHeadPasses {
 public:
  NetHeadPasses(const NetHeadModel& model, const NetHeadOptions& options)
      : model_(model), groups_(model), options_(options) {}

  // A pass at the tailwater of `discharge`. With `texts` the levels asked
  // (`one`: a single power, refused as the backward pass refuses it);
  // without, every reached level.
  PassOutcome At(double discharge, const std::vector<std::string>* texts, bool one) const {
    const double gross = model_.UpstreamLevel() - model_.TailwaterLevel(discharge);
    // Every group's characteristic is built at one gross head, upstream less the tailwater of this
    // discharge.
    const std::vector<GroupCharacteristic> characteristics = groups_.At(gross, options_.sharing);
    PassOutcome outcome;
    const int G = groups_.GroupCount();
    std::vector<double> groupLoads;  // level-major, G a level
    if (G == 1) {
      // One group has no stage to split over: its own loads are the levels.
      for (const GroupLoad& load : characteristics.front().loads) {
        // Loads of power 0 or less are not levels; asked texts are matched against the NumberText
        // of each load.
        if (load.power <= 0) continue;
        const std::string text = NumberText(load.power);
        if (texts && std::find(texts->begin(), texts->end(), text) == texts->end()) continue;
        outcome.texts.push_back(text);
        groupLoads.push_back(load.power);
      }
    } else {
      const StationPass pass(groups_.GroupStation(characteristics, gross), options_.sharing,
                             options_.control);
      if (texts) {
        outcome.texts = *texts;
      } else {
        const TextTable& SG_2 = pass.Table("SG_2");
        // Rows are walked from the last down, so levels come out in reverse row order; Solve sorts
        // them by power at the end.
        for (int row = SG_2.RowCount() - 1; row >= 2; --row)
          if (SG_2.Cell(1, row) != kUnreachable) outcome.texts.emplace_back(SG_2.Cell(0, row));
      }
      const std::size_t count = outcome.texts.size();
      groupLoads.resize(count * G);
      std::vector<double> power(count), flows(count * G), sums(count);
      // A raw bool array, since std::vector<bool> has no bool* data(); the trailing () zero-fills
      // it, so every level starts as not walked.
      std::unique_ptr<bool[]> walked(new bool[count]());
      std::vector<bool> parsed(count);
      for (std::size_t i = 0; i < count; ++i) {
        parsed[i] = TryParseStored(outcome.texts[i], power[i]);
      }
      FastBackwardPass fast;
      // The batch is skipped for a single asked power so that its refusal comes from
      // pass.Distribute, and if Prepare fails every level falls back below.
      if (!one && fast.Prepare(pass.DistributionSettings(), pass.DistributionTables()))
        fast.DistributeMany(power.data(), count, groupLoads.data(), flows.data(), sums.data(),
                            walked.get());
      for (std::size_t i = 0; i < count; ++i) {
        // Only levels whose text parsed and that the batch reached keep the batch's loads; the
        // rest are distributed one at a time.
        if (parsed[i] && walked[i]) continue;
        const Distribution d = pass.Distribute(outcome.texts[i]);
        for (int g = 0; g < G; ++g) groupLoads[i * G + g] = d.load[g];
      }
    }
    // Only the one-group branch can drop the asked text, since the other copies the asked texts as
    // they are.
    if (one && outcome.texts.empty())
      throw EPowerNotALevel("Мощность " + texts->front() + " не уровень станции");
    for (std::size_t i = 0; i < outcome.texts.size(); ++i) {
      // Units start stopped (-1). A group at load 0 leaves its units stopped. Otherwise the
      // group's chosen load gives each of its units, by position in UnitsOf, an index into that
      // unit's loads.
      std::vector<int> pick(static_cast<std::size_t>(model_.UnitCount()), -1);
      for (int g = 0; g < G; ++g) {
        const double load = groupLoads[i * G + g];
        if (load == 0) continue;
        const GroupLoad* chosen = characteristics[g].Find(load);
        const std::vector<int>& units = groups_.UnitsOf(g);
        for (std::size_t j = 0; j < units.size(); ++j) pick[units[j] - 1] = chosen->pick[j];
      }
      outcome.picks.push_back(std::move(pick));
    }
    return outcome;
  }

 private:
  const NetHeadModel& model_;
  PenstockGroups groups_;
  const NetHeadOptions& options_;
};

// A level as the passes reach it: the least consistent split so far.
struct Level {
  NetHeadLevel result;
  bool stuck = false;  // its discharge was passed and it did not settle
};

bool Settles(const NetHeadModel& model, const NetHeadSplit& split, double discharge,
             double tolerance) {
  const double own = split.totalFlow;
  // The relative equality covers tolerance 0; otherwise tailwaters must agree within the
  // tolerance, e.g. 10.0004 m against 10.0000 m settles at the default 0.001.
  return std::abs(own - discharge) <= 1e-12 * std::max(1.0, discharge) ||
         std::abs(model.TailwaterLevel(own) - model.TailwaterLevel(discharge)) <= tolerance;
}

// The next discharge to pass at: with a tolerance, the one whose tailwater
// window holds the most unsettled levels' own tailwaters; exactly, the first
// unsettled level's own discharge.
std::optional<double> NextDischarge(const NetHeadModel& model, const std::vector<Level>& levels,
                                    double tolerance) {
  std::vector<std::pair<double, double>> wanted;  // (tailwater, discharge)
  for (const Level& level : levels)
    if (!level.result.settled && !level.stuck) {
      const double discharge = level.result.split.totalFlow;
      // With tolerance 0 there is no grouping: the first unsettled level's own discharge is passed
      // next.
      if (tolerance == 0) return discharge;
      wanted.push_back({model.TailwaterLevel(discharge), discharge});
    }
  if (wanted.empty()) return std::nullopt;
  std::sort(wanted.begin(), wanted.end());
  std::size_t bestFirst = 0, bestEnd = 0;
  // A window at most 2 * tolerance wide slides over the sorted tailwaters to find the most crowded
  // stretch; strict > keeps the earliest on ties.
  for (std::size_t first = 0, end = 0; first < wanted.size(); ++first) {
    end = std::max(end, first);
    while (end < wanted.size() && wanted[end].first - wanted[first].first <= 2 * tolerance) ++end;
    if (end - first > bestEnd - bestFirst) bestFirst = first, bestEnd = end;
  }
  // E.g. tolerance 0.001 and tailwaters 10.000, 10.001, 10.0015 and 10.005 give a window of the
  // first three, and the discharge at 10.001 is passed.
  return wanted[(bestFirst + bestEnd - 1) / 2].second;
}

NetHeadLevels Solve(const NetHeadModel& model, const NetHeadOptions& options,
                    const std::string* powerText) {
  const NetHeadPasses passes(model, options);
  std::vector<Level> levels;
  std::vector<double> passed;
  auto take = [&](double discharge) {
    std::vector<std::string> asked;
    std::vector<std::size_t> which;
    for (std::size_t i = 0; i < levels.size(); ++i)
      if (!levels[i].result.settled)
        asked.push_back(levels[i].result.powerText), which.push_back(i);
    // The first pass with no power asks nothing (nullptr) and takes every reached level; with a
    // power, it asks that one text and has it refused as the backward pass would.
    const bool all = levels.empty() && !powerText;
    if (levels.empty() && powerText) asked.push_back(*powerText);
    const PassOutcome outcome = passes.At(discharge, all ? nullptr : &asked, powerText != nullptr);
    passed.push_back(discharge);
    if (levels.empty()) {
      for (const std::string& text : outcome.texts) {
        Level level;
        level.result.powerText = text;
        level.result.power = StoreDouble(ParseNumber(text));
        // Infinity makes the first consistent split always replace the empty one.
        level.result.split.totalFlow = std::numeric_limits<double>::infinity();
        levels.push_back(std::move(level));
        which.push_back(levels.size() - 1);
      }
    }
    for (std::size_t k = 0; k < which.size(); ++k) {
      Level& level = levels[which[k]];
      NetHeadSplit split = ConsistentSplit(model, outcome.picks[k]);
      const bool settles = Settles(model, split, discharge, options.tolerance);
      // A later split replaces the kept one only with a smaller total flow, so each level holds
      // the least consistent split seen.
      if (split.totalFlow < level.result.split.totalFlow) level.result.split = std::move(split);
      level.result.settled = settles;
    }
  };
  // The first guess: halfway through the discharges the station can give.
  const auto [least, greatest] = StationDischarges(model.Family());
  // E.g. discharges from 20 to 300 m3/s give a first pass at 160.
  take(least + (greatest - least) / 2);
  for (;;) {
    // The first pass counts too; 0 leaves the loop uncapped.
    if (options.mostPasses > 0 && static_cast<int>(passed.size()) >= options.mostPasses) break;
    const std::optional<double> next = NextDischarge(model, levels, options.tolerance);
    if (!next) break;
    // The levels waiting on a discharge already passed are marked stuck, which removes them from
    // NextDischarge and lets the loop end.
    if (std::find(passed.begin(), passed.end(), *next) != passed.end()) {
      // A pass there did not settle these levels: the heads do not converge.
      for (Level& level : levels)
        if (!level.result.settled && level.result.split.totalFlow == *next) level.stuck = true;
      continue;
    }
    take(*next);
  }
  NetHeadLevels result;
  result.passes = static_cast<int>(passed.size());
  for (auto it = levels.rbegin(); it != levels.rend(); ++it) result.levels.push_back(it->result);
  std::sort(result.levels.begin(), result.levels.end(),
            [](const NetHeadLevel& a, const NetHeadLevel& b) { return a.power < b.power; });
  return result;
}

}  // namespace

NetHeadLevels LeastFlowsAtNetHead(const NetHeadModel& model, const NetHeadOptions& options) {
  return Solve(model, options, nullptr);
}

NetHeadLevel LeastFlowAtNetHead(const NetHeadModel& model, const std::string& powerText,
                                const NetHeadOptions& options) {
  return Solve(model, options, &powerText).levels.front();
}

}  // namespace hydro
