#pragma once

#include <vector>

#include "compute/net_head/net_head_inputs.h"
#include "compute/station/allowed_loads.h"
#include "compute/station/head_family.h"
#include "compute/station/station.h"

namespace hydro {

// The station with its water: each unit's allowed loads with their flows on
// every sheet of the family, and what gives each unit its net head. A load
// counts here where every sheet has its flow (so that it has one at any
// head); limits, zones, repair and must-run marks as everywhere.
class NetHeadModel {
 public:
  // Checks the inputs first (CheckNetHeadInputs).
  NetHeadModel(const Station& station, const HeadFamily& family, NetHeadInputs inputs,
               double upstreamLevel);

  int UnitCount() const { return static_cast<int>(loads_.size()); }
  const Station& StationOf() const { return station_; }
  const HeadFamily& Family() const { return family_; }
  const NetHeadInputs& Inputs() const { return inputs_; }
  double UpstreamLevel() const { return upstream_; }
  // The penstock of unit u (from 1), -1 for none.
  int PenstockOf(int u) const { return penstockOf_[u - 1]; }
  // Whether no penstock loses head: the net heads then depend on the total
  // discharge alone.
  bool Lossless() const { return lossless_; }

  // Unit u's allowed loads above 0, greatest first.
  const std::vector<UnitLoad>& Loads(int u) const { return loads_[u - 1]; }
  // Unit u's flow at its load k (an index into Loads(u)) at a head within the
  // family, interpolated as HeadFamily::FlowsAt does.
  double Flow(int u, int k, const HeadBracket& bracket) const {
    const std::vector<std::vector<double>>& bySheet = flows_[u - 1];
    return InterpolatedFlow(bySheet[bracket.lower][k], bySheet[bracket.upper][k], bracket.weight);
  }
  HeadBracket Bracket(int u, double head) const { return family_.Bracket(u, head); }
  double TailwaterLevel(double discharge) const { return inputs_.tailwater.At(discharge); }

 private:
  Station station_;
  const HeadFamily& family_;
  NetHeadInputs inputs_;
  double upstream_ = 0;
  std::vector<int> penstockOf_;
  bool lossless_ = true;
  std::vector<std::vector<UnitLoad>> loads_;
  std::vector<std::vector<std::vector<double>>> flows_;  // [u - 1][sheet][k]
};

// The heads are solved until no head moves by more than this, metres.
inline constexpr double kHeadSettled = 1e-9;
inline constexpr int kMostHeadRounds = 200;

// One combination of loads with the flows and heads its own flows give.
struct NetHeadSplit {
  std::vector<double> load;  // kW, by unit (0: stopped)
  std::vector<double> flow;  // m3/s at the unit's net head (0 when stopped)
  std::vector<double> head;  // the unit's net head, m
  double tailwaterLevel = 0;
  double totalFlow = 0;
};

// The fixed point of flows and heads for the loads `pick` (an index into
// Loads(u) for unit u, -1 for stopped): the flows at the net heads that the
// flows themselves give. Throws ERangeError when the heads do not settle in
// kMostHeadRounds rounds (losses so steep that more water loses more head
// than it brings).
NetHeadSplit ConsistentSplit(const NetHeadModel& model, const std::vector<int>& pick);

// The same within one penstock at a given gross head (upstream less
// tailwater): the units `units` at loads `pick` (one index a unit, -1
// stopped), their flow sum X with each at gross head less the penstock's loss
// at X. Returns X; `head` gets the units' net head.
double PenstockFixedPoint(const NetHeadModel& model, const Penstock& penstock,
                          const std::vector<int>& units, const int* pick, double grossHead,
                          double& head);

}  // namespace hydro
