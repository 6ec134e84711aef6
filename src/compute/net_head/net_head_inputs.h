#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "compute/station/head_family.h"
#include "compute/station/station.h"

namespace hydro {

// What makes a unit's head depend on the water: the upstream level, the
// tailwater level that rises with the station's total discharge, and the
// losses of the penstocks, each shared by some of the units. A unit's net
// head is the upstream level less the tailwater level less its penstock's
// loss; its flows at that head come from the family of characteristics.

// A curve read linearly between its points: y over x, x strictly rising.
// Outside its points it has no value.
struct PointCurve {
  std::vector<std::pair<double, double>> points;  // (x, y)
  double First() const { return points.front().first; }
  double Last() const { return points.back().first; }
  // y at x, for x within [First(), Last()].
  double At(double x) const;
};

// A penstock: the units it feeds (numbers from 1) and its head loss at the
// penstock's total flow, k * Q * Q or, when `lossTable` has points, the
// table's loss (m over m3/s).
struct Penstock {
  std::string name;  // how the user calls it: named in every refusal
  std::vector<int> units;
  double k = 0;
  PointCurve lossTable;

  double Loss(double flow) const {
    return lossTable.points.empty() ? k * flow * flow : lossTable.At(flow);
  }
  bool Lossless() const { return lossTable.points.empty() && k == 0; }
};

struct NetHeadInputs {
  PointCurve tailwater;  // tailwater level, m, over the station's total discharge, m3/s
  std::vector<Penstock> penstocks;
  std::optional<double> upstreamLevel;  // m, as a station file keeps it

  bool Empty() const { return tailwater.points.empty() && penstocks.empty(); }
};

// The refusals made before anything runs, each an ERangeError naming what is
// wrong: a tailwater curve of fewer than two points or a discharge not
// rising; a penstock naming a unit the station has not, a unit on two
// penstocks, a negative coefficient, a loss table not rising in flow or
// with a negative loss; a flow the station can give outside the tailwater
// curve or a penstock's loss table; a net head outside the family at the
// upstream level (from the least discharge's tailwater with no loss to the
// greatest discharge's tailwater less the greatest loss).
void CheckNetHeadInputs(const Station& station, const HeadFamily& family,
                        const NetHeadInputs& inputs, double upstreamLevel);

// The least flow a unit gives above load 0 and the greatest the station
// gives, on any sheet of the family, m3/s: every discharge lies between them.
std::pair<double, double> StationDischarges(const HeadFamily& family);

// The penstock of each unit (index u - 1): its index in `inputs.penstocks`,
// or -1 for a unit on none (no loss).
std::vector<int> PenstockOfUnits(const NetHeadInputs& inputs, int units);

// The text of a level or a discharge in a message: "112,5".
std::string MetresText(double value);

}  // namespace hydro
