#pragma once

#include <memory>
#include <string>

#include "charts/chart.h"
#include "charts/series.h"
#include "tables/owner.h"
#include "tables/text_table.h"

namespace hydro {

// The two families of characteristics that the charts draw. Both take the
// power from row 0 of SG_1 for unit 1 and from column 0 of the stage tables.
enum class Family {
  Flow,     // y: SG_1 row 1; column 1 of a stage table (least total flow)
  Working,  // y: SG_1 last row (efficiency); column 3 of a stage table
};

// The titles of a chart of the family.
ChartTitles FamilyTitles(Family family);

// "Агрегат_" followed by the position j.
std::string SeriesTitle(int j);

// A new series of line width 2 holding the points of position j of the
// family: unit 1 from SG_1 (columns 1 ... ColCount - 1), position j >= 2 from
// the stage table STG(j - 1) (rows 2 ... RowCount - 1). The counts are taken
// before the first point is read. A cell that is not a number throws
// EConvertError; a stage table that does not exist throws EComponentError.
std::unique_ptr<Series> ReadCharacteristic(Family family, int j, const TextTable& SG_1,
                                           const Owner& owner);

}  // namespace hydro
