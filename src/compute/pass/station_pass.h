#pragma once

#include <memory>

#include "compute/pass/backward_pass.h"
#include "compute/pass/forward_pass.h"
#include "compute/station/station.h"

namespace hydro {

// The least-flow engine run over a station's typed description, apart from
// any window: the station is written into tables of its own, shaped as the
// window's (power points and flows in SG_1, limits in SG_O, heads in SG_Nap),
// and the forward pass runs over them with the units' own restrictions. What
// needs least flows for stations the window does not show (the operating
// chart over heads, the day's schedule) builds one of these, so there is
// still one dynamic programme. Passes of different objects may run side by
// side on different threads.
class StationPass {
 public:
  // Runs the pass at once. Throws what the forward pass throws (the station's
  // faults as the window would report them; PassCancelled where `control`
  // says stop).
  explicit StationPass(const Station& station, const WorkSharing& sharing = {},
                       PassControl* control = nullptr);
  StationPass(const StationPass&) = delete;
  StationPass& operator=(const StationPass&) = delete;
  ~StationPass();

  const ForwardPassResult& Result() const { return result_; }
  // The arrays after the pass: those of the last stage (StagePower, StageFlow ...).
  const ForwardArrays& Arrays() const;
  const ForwardPassSettings& Settings() const { return settings_; }

  // The backward pass over this station's tables: `powerText` is read as eRM
  // is. Throws what DistributeLoad throws.
  Distribution Distribute(std::string_view powerText) const;
  BackwardPassSettings DistributionSettings() const;
  BackwardPassTables DistributionTables() const;

  // The station's tables after the pass (SG_2, the stage tables ...) by name.
  const TextTable& Table(std::string_view name) const;
  const Owner& Tables() const;

  struct Parts;  // the tables and arrays, defined where the pass is run

 private:
  std::unique_ptr<Parts> parts_;
  ForwardPassSettings settings_;
  ForwardPassResult result_;
};

}  // namespace hydro
