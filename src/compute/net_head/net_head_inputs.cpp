/*
 * Checks that the tailwater curve, the penstocks and the upstream level fit the station and its
 * family of characteristics before anything runs, and supplies the curve and flow helpers that the
 * checks and the model share. CheckNetHeadInputs checks each curve's shape first, because At and
 * RangeOver assume rising points. Only then does it test the derived station discharges, penstock
 * flows and head span against those curves and the family.
 */
#include "compute/net_head/net_head_inputs.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tables/errors.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

constexpr const char* kTailwater = "Кривая нижнего бьефа: ";

// A curve's points must rise strictly in x; `what` names the curve.
void CheckRising(const PointCurve& curve, const std::string& what) {
  for (std::size_t i = 0; i < curve.points.size(); ++i) {
    const auto [x, y] = curve.points[i];
    // A NaN would pass the ordering test below, since every comparison with it is false, so
    // non-finite values are refused first.
    if (!std::isfinite(x) || !std::isfinite(y))
      throw ERangeError(what + "точка " + std::to_string(i + 1) + " — не число");
    // Written as !(x > previous) so that an equal x is refused too: At divides by the gap between
    // neighbours.
    if (i > 0 && !(x > curve.points[i - 1].first))
      throw ERangeError(what + "расход точки " + std::to_string(i + 1) + " (" + MetresText(x) +
                        " м3/с) должен быть больше, чем у точки " + std::to_string(i));
  }
}

// The least and the greatest of y over [from, to] of a curve covering it.
std::pair<double, double> RangeOver(const PointCurve& curve, double from, double to) {
  // Linear pieces reach their extremes at their ends, so the interpolated ends plus every point
  // strictly inside are enough; e.g. points (0,10),(50,14),(100,12) over [25,100] give ends 12 and
  // 12 and inner 14, so (12,14).
  double low = std::min(curve.At(from), curve.At(to));
  double high = std::max(curve.At(from), curve.At(to));
  for (const auto& [x, y] : curve.points)
    if (x > from && x < to) low = std::min(low, y), high = std::max(high, y);
  return {low, high};
}

// The least and greatest flow unit u (from 1) can take above load 0 on any
// sheet; nothing when it has no flow at all.
std::pair<double, double> FlowRange(const HeadFamily& family, int u) {
  // Starting at infinity and 0 lets any present flow replace them; a unit with no flow on any
  // sheet yields (infinity, 0).
  double low = std::numeric_limits<double>::infinity();
  double high = 0;
  for (const HeadSheet& sheet : family.Sheets())
    for (const std::optional<double>& flow : sheet.flows[u - 1])
      if (flow) low = std::min(low, *flow), high = std::max(high, *flow);
  return {low, high};
}

}  // namespace

std::string MetresText(double value) {
  return NumberText(static_cast<long double>(value));
}

double PointCurve::At(double x) const {
  auto above =
      std::lower_bound(points.begin(), points.end(), x,
                       [](const std::pair<double, double>& p, double v) { return p.first < v; });
  // An exact hit, or a query at or before the first point, takes that point's y with no division.
  if (above->first == x || above == points.begin()) return above->second;
  const auto below = above - 1;
  const double weight = (x - below->first) / (above->first - below->first);
  // E.g. points (0,10),(100,12) and x = 25: weight 0.25, y = 10 + 0.25 * 2 = 10.5.
  return below->second + weight * (above->second - below->second);
}

// The least is the smallest single unit's least flow, and the greatest is the sum of every unit's
// greatest, as if all ran at once; e.g. greatest flows of 40 and 60 give 100.
std::pair<double, double> StationDischarges(const HeadFamily& family) {
  double least = std::numeric_limits<double>::infinity();
  double greatest = 0;
  for (int u = 1; u <= family.UnitCount(); ++u) {
    const auto [low, high] = FlowRange(family, u);
    least = std::min(least, low);
    greatest += high;
  }
  return {std::isfinite(least) ? least : 0, greatest};
}

std::vector<int> PenstockOfUnits(const NetHeadInputs& inputs, int units) {
  // Unit numbers outside 1..units are skipped, and a unit listed twice would end on the later
  // penstock, which CheckNetHeadInputs refuses before it calls this.
  std::vector<int> of(static_cast<std::size_t>(units), -1);
  for (std::size_t p = 0; p < inputs.penstocks.size(); ++p)
    for (int u : inputs.penstocks[p].units)
      if (u >= 1 && u <= units) of[u - 1] = static_cast<int>(p);
  return of;
}

void CheckNetHeadInputs(const Station& station, const HeadFamily& family,
                        const NetHeadInputs& inputs, double upstreamLevel) {
  const int N = station.UnitCount();
  if (family.UnitCount() != N)
    throw ERangeError("Семейство характеристик: агрегатов " + std::to_string(family.UnitCount()) +
                      ", а на станции " + std::to_string(N));
  if (!std::isfinite(upstreamLevel)) throw ERangeError("Отметка верхнего бьефа: нужно число");
  if (inputs.tailwater.points.size() < 2)
    throw ERangeError(std::string(kTailwater) + "нужно не меньше двух точек");
  CheckRising(inputs.tailwater, kTailwater);

  // Remembers which penstock claimed each unit, so that a second claim can name the first.
  std::vector<std::string> onPenstock(static_cast<std::size_t>(N));
  for (const Penstock& penstock : inputs.penstocks) {
    const std::string said = "Водовод «" + penstock.name + "»: ";
    if (penstock.units.empty()) throw ERangeError(said + "не указаны агрегаты");
    for (int u : penstock.units) {
      if (u < 1 || u > N)
        throw ERangeError(said + "агрегата " + std::to_string(u) + " нет на станции (агрегатов " +
                          std::to_string(N) + ")");
      if (!onPenstock[u - 1].empty())
        throw ERangeError(said + "агрегат " + std::to_string(u) + " уже на водоводе «" +
                          onPenstock[u - 1] + "»");
      onPenstock[u - 1] = penstock.name;
    }
    if (!std::isfinite(penstock.k) || penstock.k < 0)
      throw ERangeError(said + "коэффициент потерь " + MetresText(penstock.k) +
                        ", а нужен не меньше 0");
    // A table replaces k*Q*Q, so it gets the tailwater curve's shape checks plus non-negative
    // losses.
    if (!penstock.lossTable.points.empty()) {
      if (penstock.lossTable.points.size() < 2)
        throw ERangeError(said + "в таблице потерь нужно не меньше двух точек");
      CheckRising(penstock.lossTable, said + "таблица потерь: ");
      for (const auto& [flow, loss] : penstock.lossTable.points)
        if (loss < 0)
          throw ERangeError(said + "потеря напора " + MetresText(loss) + " м при расходе " +
                            MetresText(flow) + " м3/с, а нужна не меньше 0");
    }
  }

  // The flows the station can give, and those of each penstock.
  const auto [least, greatest] = StationDischarges(family);
  std::vector<double> penstockGreatest(inputs.penstocks.size(), 0);
  const std::vector<int> penstockOf = PenstockOfUnits(inputs, N);
  for (int u = 1; u <= N; ++u)
    if (penstockOf[u - 1] >= 0) penstockGreatest[penstockOf[u - 1]] += FlowRange(family, u).second;
  const PointCurve& tail = inputs.tailwater;
  // Both ends of the station's discharge span must lie on the tailwater curve, since the model
  // reads tailwater only within it.
  for (const double flow : {least, greatest})
    if (flow < tail.First() || flow > tail.Last())
      throw ERangeError("Расход станции " + MetresText(flow) +
                        " м3/с вне кривой нижнего бьефа: от " + MetresText(tail.First()) + " до " +
                        MetresText(tail.Last()) + " м3/с");
  double greatestLoss = 0;
  for (std::size_t p = 0; p < inputs.penstocks.size(); ++p) {
    const Penstock& penstock = inputs.penstocks[p];
    const PointCurve& table = penstock.lossTable;
    // A table must start at flow 0 or below and reach the penstock's greatest flow, so Loss never
    // reads outside it.
    if (!table.points.empty() && (table.First() > 0 || penstockGreatest[p] > table.Last()))
      throw ERangeError("Водовод «" + penstock.name + "»: расход от 0 до " +
                        MetresText(penstockGreatest[p]) + " м3/с вне таблицы потерь: от " +
                        MetresText(table.First()) + " до " + MetresText(table.Last()) + " м3/с");
    // k*Q*Q with k >= 0 rises with Q, so its largest loss is at the greatest flow; a table need
    // not rise, so its largest value over [0, greatest] is taken.
    greatestLoss = std::max(greatestLoss, table.points.empty()
                                              ? penstock.Loss(penstockGreatest[p])
                                              : RangeOver(table, 0, penstockGreatest[p]).second);
  }
  const auto [lowTail, highTail] = RangeOver(tail, least, greatest);
  // E.g. upstream 120 m, tailwater 10 to 12 m and a largest loss of 3 m give heads from 105 to 110
  // m, which the family's head range must cover.
  const double highest = upstreamLevel - lowTail;
  const double lowest = upstreamLevel - highTail - greatestLoss;
  if (lowest < family.LowestHead() || highest > family.HighestHead())
    throw ERangeError(
        "Отметка верхнего бьефа " + MetresText(upstreamLevel) + " м: напор агрегатов от " +
        MetresText(lowest) + " до " + MetresText(highest) + " м, вне семейства характеристик: от " +
        MetresText(family.LowestHead()) + " до " + MetresText(family.HighestHead()) + " м");
}

}  // namespace hydro
