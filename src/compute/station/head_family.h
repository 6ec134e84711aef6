#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "compute/station/station.h"

namespace hydro {

// The flow characteristics of the units measured at several heads (index
// tests at two or three reservoir levels, or a hill chart read at several
// heads). A unit's flows at its own head are interpolated linearly in head,
// point by point, between the two sheets whose heads bracket it.

// One characteristic at one head, laid out as SG_1: the power points, and
// each unit's flows at them (nothing: the unit cannot give that power at this
// head).
struct HeadSheet {
  std::string name;  // how the user calls it ("85,5"): named in every refusal
  double head = 0;   // metres
  std::vector<double> powerPoints;
  std::vector<std::vector<std::optional<double>>> flows;  // flows[u - 1][j]
};

// The two sheets (indexes into HeadFamily::Sheets()) whose heads bracket a
// head, and the weight of the upper one: the flow is
// (1 - weight) * lower + weight * upper. At a sheet's own head both are that
// sheet and the weight is 0.
struct HeadBracket {
  int lower = 0;
  int upper = 0;
  double weight = 0;
};

class HeadFamily {
 public:
  // Checks the sheets and keeps them by rising head. Throws EConvertError at
  // the first fault: fewer than two sheets, a head that is not a positive
  // number, two sheets at one head, sheets with different unit counts, power
  // points that differ from the first sheet's (naming the sheet and the
  // point's column), a flow list of the wrong length.
  explicit HeadFamily(std::vector<HeadSheet> sheets);

  const std::vector<HeadSheet>& Sheets() const { return sheets_; }  // by rising head
  const std::vector<double>& PowerPoints() const { return sheets_.front().powerPoints; }
  int UnitCount() const { return static_cast<int>(sheets_.front().flows.size()); }
  double LowestHead() const { return sheets_.front().head; }
  double HighestHead() const { return sheets_.back().head; }

  // The sheets that bracket unit u's head (u from 1, for the message). A head
  // outside the family's range throws ERangeError naming the unit and the
  // range: there is no extrapolation.
  HeadBracket Bracket(int u, double head) const;

  // Unit u's flows at the head: each point's flow interpolated between the
  // bracketing sheets; nothing where either of them has nothing. Exactly the
  // sheet's flows at a sheet's own head.
  std::vector<std::optional<double>> FlowsAt(int u, double head) const;

  // The station with the family's power points and each unit's flows at the
  // unit's head (its limits, heads and the rest kept). The station's unit
  // count must be the family's (EConvertError otherwise).
  Station AtHeads(Station station) const;

 private:
  std::vector<HeadSheet> sheets_;
};

// The sheet as a station of characteristics alone: its power points and each
// unit's flows (limits, heads and the rest left as they start).
Station CharacteristicsOf(const HeadSheet& sheet);

// A flow between two sheets' flows at the weight of the upper one: the
// sheet's own value at weight 0, otherwise a point on the segment that stays
// between its ends whatever the rounding.
inline double InterpolatedFlow(double lower, double upper, double weight) {
  const double value = weight == 0 ? lower : lower + weight * (upper - lower);
  return value < std::min(lower, upper)   ? std::min(lower, upper)
         : value > std::max(lower, upper) ? std::max(lower, upper)
                                          : value;
}

// The text of a head as a sheet is named by it: "85", "85,5".
std::string HeadText(double head);

}  // namespace hydro
