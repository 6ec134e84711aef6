/*
 * Builds and queries a family of unit flow characteristics taken at several heads. The constructor
 * checks every sheet against the first, sorts them by rising head and refuses repeated heads,
 * throwing EConvertError with a message naming the sheet. Bracket finds the sheets around a head,
 * FlowsAt interpolates each point's flow between them with the clamping InterpolatedFlow, and
 * AtHeads does this for every unit of a station at that unit's own head.
 */
#include "compute/station/head_family.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "tables/errors.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

constexpr const char* kFamily = "Семейство характеристик: ";

// Wraps the sheet's name in guillemets, as each refusal names the sheet this way.
std::string Sheet(const HeadSheet& sheet) {
  return "лист «" + sheet.name + "»";
}

}  // namespace

Station CharacteristicsOf(const HeadSheet& sheet) {
  Station station;
  // Only points and flows are copied; limits, heads and restrictions keep StationUnit's defaults.
  station.powerPoints = sheet.powerPoints;
  for (const auto& flows : sheet.flows) {
    StationUnit unit;
    unit.flow = flows;
    station.units.push_back(std::move(unit));
  }
  return station;
}

std::string HeadText(double head) {
  return NumberText(static_cast<long double>(head));
}

HeadFamily::HeadFamily(std::vector<HeadSheet> sheets) : sheets_(std::move(sheets)) {
  // Checked first, so the front sheet exists for every comparison below.
  if (sheets_.size() < 2)
    throw EConvertError(std::string(kFamily) +
                        "нужно не меньше двух листов с разными напорами, а " +
                        (sheets_.empty() ? "листов нет" : "лист один (" + Sheet(sheets_[0]) + ")"));
  const HeadSheet& first = sheets_.front();
  for (const HeadSheet& sheet : sheets_) {
    if (!std::isfinite(sheet.head) || sheet.head <= 0)
      throw EConvertError(std::string(kFamily) + Sheet(sheet) + ": напор " + HeadText(sheet.head) +
                          " м, а нужен положительный");
    if (sheet.flows.size() != first.flows.size())
      throw EConvertError(std::string(kFamily) + Sheet(sheet) + ": агрегатов " +
                          std::to_string(sheet.flows.size()) + ", а на листе «" + first.name +
                          "» — " + std::to_string(first.flows.size()));
    // Walking the longer point list reports a length mismatch at the first column one sheet lacks;
    // e.g. 5 points against 4 fails at column 5.
    const std::size_t points = std::max(sheet.powerPoints.size(), first.powerPoints.size());
    for (std::size_t j = 0; j < points; ++j) {
      const auto has = [j](const HeadSheet& s) { return j < s.powerPoints.size(); };
      if (j >= sheet.powerPoints.size() || j >= first.powerPoints.size() ||
          sheet.powerPoints[j] != first.powerPoints[j])
        throw EConvertError(
            std::string(kFamily) + Sheet(sheet) + ", столбец точки " + std::to_string(j + 1) +
            ": " + (has(sheet) ? "мощность " + HeadText(sheet.powerPoints[j]) : "точки нет") +
            ", а на листе «" + first.name + "» — " +
            (has(first) ? HeadText(first.powerPoints[j]) : "её нет") +
            "; точки мощности всех листов должны совпадать");
    }
    for (std::size_t u = 0; u < sheet.flows.size(); ++u)
      if (sheet.flows[u].size() != first.powerPoints.size())
        throw EConvertError(std::string(kFamily) + Sheet(sheet) + ": у агрегата " +
                            std::to_string(u + 1) + " " + std::to_string(sheet.flows[u].size()) +
                            " расходов на " + std::to_string(first.powerPoints.size()) + " точек");
  }
  // Stable, so sheets at one head keep their input order, and the message below names them in that
  // order.
  std::stable_sort(sheets_.begin(), sheets_.end(),
                   [](const HeadSheet& a, const HeadSheet& b) { return a.head < b.head; });
  // After the sort equal heads are adjacent, so checking neighbours finds every repeat.
  for (std::size_t i = 1; i < sheets_.size(); ++i)
    if (sheets_[i].head == sheets_[i - 1].head)
      throw EConvertError(std::string(kFamily) + Sheet(sheets_[i - 1]) + " и " + Sheet(sheets_[i]) +
                          " — один напор " + HeadText(sheets_[i].head) + " м");
}

HeadBracket HeadFamily::Bracket(int u, double head) const {
  // Written as a negation so a NaN head, which fails both comparisons, is refused too.
  if (!(head >= LowestHead() && head <= HighestHead()))
    throw ERangeError("Напор агрегата " + std::to_string(u) + " — " + HeadText(head) +
                      " м, вне семейства характеристик: от " + HeadText(LowestHead()) + " до " +
                      HeadText(HighestHead()) + " м");
  int upper = 0;
  while (sheets_[upper].head < head) ++upper;
  if (sheets_[upper].head == head) return {upper, upper, 0};
  // Here upper is at least 1, since head exceeds sheet 0's head; e.g. heads 80, 85, 90 and head 87
  // give {1, 2, 0.4}, while head 85 gives {1, 1, 0}.
  const double low = sheets_[upper - 1].head;
  return {upper - 1, upper, (head - low) / (sheets_[upper].head - low)};
}

std::vector<std::optional<double>> HeadFamily::FlowsAt(int u, double head) const {
  const HeadBracket b = Bracket(u, head);
  const std::vector<std::optional<double>>& lower = sheets_[b.lower].flows[u - 1];
  const std::vector<std::optional<double>>& upper = sheets_[b.upper].flows[u - 1];
  // The constructor made every flow list as long as the power points, so lower and upper line up
  // entry for entry.
  std::vector<std::optional<double>> flows(lower.size());
  for (std::size_t j = 0; j < flows.size(); ++j) {
    if (!lower[j] || !upper[j]) continue;
    flows[j] = InterpolatedFlow(*lower[j], *upper[j], b.weight);
  }
  return flows;
}

Station HeadFamily::AtHeads(Station station) const {
  if (station.UnitCount() != UnitCount())
    throw EConvertError(std::string(kFamily) + "агрегатов в семействе " +
                        std::to_string(UnitCount()) + ", а на станции " +
                        std::to_string(station.UnitCount()));
  station.powerPoints = PowerPoints();
  for (int u = 1; u <= UnitCount(); ++u) {
    StationUnit& unit = station.units[u - 1];
    // unit.head must lie within the family's heads, or Bracket throws ERangeError naming unit u.
    unit.flow = FlowsAt(u, unit.head);
  }
  return station;
}

}  // namespace hydro
