#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "compute/common/parallel_for.h"
#include "compute/common/pass_control.h"
#include "compute/station/head_family.h"
#include "compute/station/station.h"

namespace hydro {

// The operating chart over a range of heads: for every head and every level
// of the last stage, the least total flow, the number of units running and
// the station's efficiency. The table that hangs in a control room: the
// reservoir level changes through the year, and the operator reads the row of
// the power asked and the column of today's head.

// The heads from `from` to `to` by `step`, metres: from, from + step, ...,
// the last at most `to` (a step that does not end on `to` stops below it).
// Each value is rounded to the millimetre, so that 78:79:0,1 gives 78,1 and
// not 78,100000000000001.
struct HeadRange {
  double from = 0;
  double to = 0;
  double step = 1;
};
inline constexpr int kMaxHeads = 1000;

// The heads of the range. A range that is no range throws ERangeError with
// what is wrong: a head not above 0, `from` above `to`, a step not above 0,
// more than kMaxHeads heads.
std::vector<double> HeadsOfRange(const HeadRange& range);

// Reads "78:92:1" (a decimal comma or point) into a range, checked as
// HeadsOfRange checks it. Throws ERangeError naming the text.
HeadRange ParseHeadRange(const std::string& text);

// Reads the three fields of a range as typed (the window's), checked as
// HeadsOfRange checks it; an empty or non-number field is named.
HeadRange ReadHeadRange(const std::string& from, const std::string& to, const std::string& step);

struct HeadsChart {
  std::vector<double> heads;
  // The levels of the last stage reached at one head or more, by rising
  // power: one power column for every head (the family's power points are
  // the same at every head, and so is the grid of levels).
  std::vector<double> power;
  std::vector<std::string> powerText;  // as SG_2 shows the level
  // Entry [head index][level index]; nothing where that level is not reached
  // at that head (a power some unit cannot give there).
  std::vector<std::vector<std::optional<double>>> flow;        // least total flow, м3/с
  std::vector<std::vector<std::optional<int>>> running;        // units the split runs
  std::vector<std::vector<std::optional<double>>> efficiency;  // per cent
};

// One column of a chart over heads or levels: its levels by falling power,
// as SG_2 lists them.
struct ChartColumn {
  std::vector<double> power;
  std::vector<std::string> powerText;
  std::vector<double> flow;
  std::vector<int> running;
  std::vector<std::optional<double>> efficiency;
};

// The chart of columns taken across at `across` (heads, upstream levels):
// one power column for every level any of them reached, by rising power.
HeadsChart JoinColumns(const std::vector<double>& across, const std::vector<ChartColumn>& columns);

// Runs column(i, sharing) for i in [0, count): a column a thread while each
// thread can take one, the columns left over one after another on every
// thread, so that no core waits for the last.
void ForEachColumn(long long count, const WorkSharing& sharing,
                   const std::function<void(std::int64_t, const WorkSharing&)>& column);

// The chart over `heads`: at each head the station's units all at that head
// (their flows interpolated from `family`, HeadFamily::AtHeads), one
// StationPass, and the operating chart of its tables. The heads are shared
// out over the threads `sharing` allows, each pass in one thread; the result
// does not depend on the sharing. A head outside the family throws
// ERangeError naming the range before any pass runs. A `control`, when given,
// is told the heads done as stage 1 of 1 (levelsDone heads of `levels`
// heads), always from the calling thread; where it says stop, every pass
// stops and this throws PassCancelled(). Otherwise throws what a pass throws.
HeadsChart BuildHeadsChart(const Station& station, const HeadFamily& family,
                           const std::vector<double>& heads, const WorkSharing& sharing = {},
                           PassControl* control = nullptr);

}  // namespace hydro
