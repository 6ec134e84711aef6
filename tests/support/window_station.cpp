#include "support/window_station.h"

#include <cstring>
#include <string>

#include "support/table_compare.h"

namespace hydro::testing {
namespace {

::testing::AssertionResult SameArray(const char* name, const massiv& expected,
                                     const massiv& actual) {
  const std::vector<double>& x = expected.Values();
  const std::vector<double>& y = actual.Values();
  if (x.size() != y.size())
    return ::testing::AssertionFailure()
           << name << ": " << y.size() << " entries, expected " << x.size();
  for (std::size_t i = 0; i < x.size(); ++i)
    if (std::memcmp(&x[i], &y[i], sizeof(double)) != 0)
      return ::testing::AssertionFailure()
             << name << "[" << i << "] = " << y[i] << ", expected " << x[i];
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameButtons(const TForm1& expected, const TForm1& actual) {
  for (int b = 1; b <= kButtonCount; ++b)
    if (expected.buttons.IsEnabled(static_cast<Button>(b)) !=
        actual.buttons.IsEnabled(static_cast<Button>(b)))
      return ::testing::AssertionFailure() << "Button" << b << " differs";
  return ::testing::AssertionSuccess();
}

}  // namespace

void EnterStation(TForm1& f, const StationInput& input) {
  const int units = static_cast<int>(input.flows.size());
  const int points = static_cast<int>(input.points.size());
  f.SetSpinText(Spin::seNA, std::to_string(units));
  f.LeaveSpin(Spin::seNA);
  f.SetSpinText(Spin::seKRV, std::to_string(points));
  f.LeaveSpin(Spin::seKRV);
  f.SetSpinText(Spin::seSHVC, std::to_string(input.h));
  f.LeaveSpin(Spin::seSHVC);
  f.ChooseLimitsMode(input.mode);
  for (std::size_t r = 0; r < input.pmax.size(); ++r) {
    const int row = static_cast<int>(r) + 1;
    f.EditCell(InputTable::SG_O, 1, row, input.pmin[r]);
    f.EditCell(InputTable::SG_O, 2, row, input.pmax[r]);
    f.EditCell(InputTable::SG_Nap, 1, row, input.heads[r]);
  }
  f.LeaveTable(InputTable::SG_O);
  f.LeaveTable(InputTable::SG_Nap);
  for (int c = 0; c < points; ++c) f.EditCell(InputTable::SG_1, c + 1, 0, input.points[c]);
  for (int u = 0; u < units; ++u)
    for (int c = 0; c < points; ++c) f.EditCell(InputTable::SG_1, c + 1, u + 1, input.flows[u][c]);
  f.LeaveTable(InputTable::SG_1);
}

::testing::AssertionResult SamePassState(const TForm1& expected, const TForm1& actual,
                                         bool withArrays) {
  const auto names = [](const TForm1& f) {
    std::vector<std::string> list;
    for (const TextTable* t : f.owner.Components()) list.push_back(t->Name());
    return list;
  };
  if (names(expected) != names(actual))
    return ::testing::AssertionFailure() << "the windows hold different tables";
  for (const TextTable* t : expected.owner.Components()) {
    if (t->Name() == "SG_O") continue;
    const TextTable* other = actual.owner.FindComponent(t->Name());
    auto same = SameTable(*t, *other);
    if (!same) return same << " (table " << t->Name() << ")";
  }
  const ForwardArrays& x = expected.arrays;
  const ForwardArrays& y = actual.arrays;
  if (!withArrays) return SameButtons(expected, actual);
  if (x.UnitFlow.Length() != y.UnitFlow.Length())
    return ::testing::AssertionFailure() << "UnitFlow rows differ";
  for (std::size_t i = 0; i < x.UnitFlow.Length(); ++i) {
    auto same = SameArray("UnitFlow row", x.UnitFlow[i], y.UnitFlow[i]);
    if (!same) return same;
  }
  const std::pair<const char*, const massiv ForwardArrays::*> arrays[] = {
      {"PowerPoint", &ForwardArrays::PowerPoint}, {"StagePower", &ForwardArrays::StagePower},
      {"StageFlow", &ForwardArrays::StageFlow},   {"StageLoad", &ForwardArrays::StageLoad},
      {"StageKPD", &ForwardArrays::StageKPD},     {"SplitFlow", &ForwardArrays::SplitFlow}};
  for (const auto& [name, member] : arrays) {
    auto same = SameArray(name, x.*member, y.*member);
    if (!same) return same;
  }
  return SameButtons(expected, actual);
}

}  // namespace hydro::testing
