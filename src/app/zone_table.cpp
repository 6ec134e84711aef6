/*
 * Checks the typed forbidden zones and builds each unit's restriction from them. Every zone's
 * texts are trimmed and turned into a unit number and two ends, and the zone is compared with all
 * earlier zones of the same unit. The zones are then sorted by start and dealt out to their units,
 * along with the repair marks. ZoneChecker holds the unit count, the title and the place callback,
 * and it remembers the index of the zone in hand so that each refusal names that zone's place.
 * ReadUnitRestrictions feeds it the non-empty rows of SG_Z and maps each zone index back to its
 * row.
 */
#include "app/zone_table.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tables/errors.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string Quoted(std::string_view text) {
  return "«" + std::string(text) + "»";
}

// A zone's checked values, and where it came from.
struct CheckedZone {
  int unit = 0;
  ForbiddenZone zone;
  // The trimmed texts are kept so that messages quote the ends as they were typed.
  std::string fromText;
  std::string toText;
  // The position in the input list, which placeOf turns into a place such as a row.
  int index = 0;
};

class ZoneChecker {
 public:
  ZoneChecker(int N, std::string_view title, const std::function<std::string(int)>& placeOf)
      : N_(N), title_(title), placeOf_(placeOf) {}

  CheckedZone Check(const ZoneText& text, int index) {
    index_ = index;
    CheckedZone checked;
    checked.index = index;
    // The checks run in a fixed order: the unit, the start, the end, then start against end. The
    // first failure throws.
    checked.unit = Unit(Trimmed(text.unit));
    checked.fromText = Trimmed(text.from);
    checked.toText = Trimmed(text.to);
    checked.zone.from = End(checked.fromText, "не указано начало зоны (От)", "начало");
    checked.zone.to = End(checked.toText, "не указан конец зоны (До)", "конец");
    // Equal ends pass, so a zone from 50 to 50 is accepted.
    if (checked.zone.from > checked.zone.to)
      Refuse("начало зоны " + Quoted(checked.fromText) + " больше конца " + Quoted(checked.toText));
    return checked;
  }

  // Two zones share loads when their insides meet.
  void CheckApart(const CheckedZone& zone, const CheckedZone& earlier) {
    // Must follow Check for the same zone, since Refuse reports the place from index_, which Check
    // sets.
    if (zone.unit != earlier.unit) return;
    const double from = std::max(zone.zone.from, earlier.zone.from);
    const double to = std::min(zone.zone.to, earlier.zone.to);
    // The zones overlap when the larger start lies below the smaller end. Zones 10…20 and 20…30
    // give 20 < 20, which is false, so they pass. Zones 10…20 and 15…30 give 15 < 20, which is
    // refused.
    if (from < to)
      Refuse("зона " + zone.fromText + " … " + zone.toText + " агрегата " +
             std::to_string(zone.unit) + " пересекается с зоной " + earlier.fromText + " … " +
             earlier.toText + " (" + placeOf_(earlier.index) + ")");
  }

 private:
  [[noreturn]] void Refuse(const std::string& why) const {
    // Every message starts with the title and the place of the zone in hand, and the place of an
    // earlier zone goes inside the reason.
    throw EZoneError(std::string(title_) + placeOf_(index_) + ": " + why);
  }

  int Unit(std::string_view text) const {
    if (text.empty()) Refuse("не указан агрегат");
    long double value = 0;
    // Non-numbers, infinities and fractions are refused: "2.5" has a floor of 2, so it is no unit
    // number.
    if (!TryParseNumber(text, value) || !std::isfinite(value) || value != std::floor(value))
      Refuse(Quoted(text) + " — не номер агрегата");
    if (value < 1 || value > N_) {
      // Values within 1e9 are printed as whole numbers, "0" giving "агрегата 0 нет". Larger ones
      // are quoted as typed, since they may not fit in a long long.
      const std::string unit =
          std::fabs(value) < 1e9 ? std::to_string(static_cast<long long>(value)) : Quoted(text);
      Refuse("агрегата " + unit + " нет: агрегатов " + std::to_string(N_));
    }
    return static_cast<int>(value);
  }

  double End(std::string_view text, const char* missing, const char* which) const {
    if (text.empty()) Refuse(missing);
    long double value = 0;
    if (!TryParseNumber(text, value) || !std::isfinite(value) ||
        std::fabs(value) > std::numeric_limits<double>::max())
      Refuse(Quoted(text) + " — не число");
    // Zero is allowed; only values below it are refused.
    if (value < 0) Refuse(std::string(which) + " зоны " + Quoted(text) + " меньше нуля");
    return static_cast<double>(value);
  }

  int N_;
  std::string_view title_;
  const std::function<std::string(int)>& placeOf_;
  int index_ = 0;
};

}  // namespace

void WriteZoneHeadings(TextTable& SG_Z) {
  SG_Z.SetCell(kZoneUnitCol, 0, "Агрегат");
  SG_Z.SetCell(kZoneFromCol, 0, "От, кВт");
  SG_Z.SetCell(kZoneToCol, 0, "До, кВт");
}

std::vector<UnitRestriction> MakeUnitRestrictions(
    const std::vector<ZoneText>& zones, const std::vector<bool>& repairMarks, int N,
    std::string_view title, const std::function<std::string(int index)>& placeOf) {
  ZoneChecker checker(N, title, placeOf);
  std::vector<CheckedZone> checked;
  checked.reserve(zones.size());
  for (int i = 0; i < static_cast<int>(zones.size()); ++i) {
    CheckedZone zone = checker.Check(zones[static_cast<std::size_t>(i)], i);
    // Each zone is compared with all the zones before it, so n zones take n(n-1)/2 comparisons.
    for (const CheckedZone& earlier : checked) checker.CheckApart(zone, earlier);
    checked.push_back(std::move(zone));
  }
  // Stable, so zones of one unit that share a start keep their input order.
  std::stable_sort(checked.begin(), checked.end(), [](const CheckedZone& a, const CheckedZone& b) {
    return a.zone.from < b.zone.from;
  });
  std::vector<UnitRestriction> restrictions(static_cast<std::size_t>(std::max(N, 0)));
  for (const CheckedZone& zone : checked)
    restrictions[static_cast<std::size_t>(zone.unit - 1)].zones.push_back(zone.zone);
  // Marks beyond N are ignored.
  for (int u = 1; u <= N && u <= static_cast<int>(repairMarks.size()); ++u)
    restrictions[static_cast<std::size_t>(u - 1)].inRepair =
        repairMarks[static_cast<std::size_t>(u - 1)];
  return restrictions;
}

std::vector<UnitRestriction> ReadUnitRestrictions(const TextTable& SG_Z,
                                                  const std::vector<bool>& repairMarks, int N) {
  std::vector<ZoneText> zones;
  std::vector<int> rows;
  // Row 0 holds the headings and is skipped.
  for (int r = 1; r < SG_Z.RowCount(); ++r) {
    ZoneText zone{std::string(SG_Z.Cell(kZoneUnitCol, r)), std::string(SG_Z.Cell(kZoneFromCol, r)),
                  std::string(SG_Z.Cell(kZoneToCol, r))};
    // Blank rows are dropped, but `rows` keeps each zone's table row, so refusals name the row the
    // user sees.
    if (Trimmed(zone.unit).empty() && Trimmed(zone.from).empty() && Trimmed(zone.to).empty())
      continue;
    zones.push_back(std::move(zone));
    rows.push_back(r);
  }
  // The lambda captures `rows` by reference and is used only during this call.
  return MakeUnitRestrictions(zones, repairMarks, N, "Запретные зоны, ", [&](int index) {
    return "строка " + std::to_string(rows[static_cast<std::size_t>(index)]);
  });
}

}  // namespace hydro
