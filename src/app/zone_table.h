#pragma once

// The forbidden zones and repair marks as the window holds them (the zone table
// SG_Z and one mark a unit), made into what the passes honour.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "compute/station/station.h"
#include "tables/text_table.h"

namespace hydro {

// The zone table: row 0 holds the headings, each row below one zone — the
// unit's number in column 0, the ends in kW in columns 1 and 2.
inline constexpr int kZoneUnitCol = 0;
inline constexpr int kZoneFromCol = 1;
inline constexpr int kZoneToCol = 2;
inline constexpr int kZoneCols = 3;

// Writes the headings "Агрегат", "От, кВт", "До, кВт" into row 0.
void WriteZoneHeadings(TextTable& SG_Z);

// One zone as typed: the unit's number and the two ends.
struct ZoneText {
  std::string unit;
  std::string from;
  std::string to;
};

// The restriction of every unit u = 1 ... N (entry u - 1): its zones in
// ascending order, and its repair mark (entry u - 1 of `repairMarks`; a unit
// past the end of the marks is not in repair). The zones are checked in their
// order, each before it is compared with those before it, and the first bad
// one is refused with EZoneError "<title><place of zone i>: <why>": a cell
// that is empty, a unit that is no whole number or does not exist, an end
// that is no number or below 0, a start above the end, or a zone that shares
// loads with an earlier zone of the same unit (ends that only touch do not).
std::vector<UnitRestriction> MakeUnitRestrictions(
    const std::vector<ZoneText>& zones, const std::vector<bool>& repairMarks, int N,
    std::string_view title, const std::function<std::string(int index)>& placeOf);

// The window's reading: rows 1 ... RowCount - 1 of SG_Z with the marks,
// refused as "Запретные зоны, строка <row>: <why>". A row whose three cells
// are all empty is no zone and is passed over.
std::vector<UnitRestriction> ReadUnitRestrictions(const TextTable& SG_Z,
                                                  const std::vector<bool>& repairMarks, int N);

}  // namespace hydro
