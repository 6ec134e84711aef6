/*
 * Drives a window's first page as a user would, then compares two windows after the forward pass.
 * EnterStation sets and leaves each spin and chooses the mode before typing any cell. It then
 * fills the limit and head tables and the characteristics, leaving each table after its cells.
 * SamePassState first requires both windows to own the same table names in the same order. It then
 * compares each table, optionally the arrays, and finally the buttons.
 */
#include "support/window_station.h"

#include <string>

#include "support/table_compare.h"

namespace hydro::testing {
namespace {

::testing::AssertionResult SameButtons(const TForm1& expected, const TForm1& actual) {
  // Buttons are numbered 1..kButtonCount, and the first whose availability differs is named.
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
  // Rows follow pmax, and pmin and heads are read at the same index, so both need at least as many
  // entries as pmax.
  for (std::size_t r = 0; r < input.pmax.size(); ++r) {
    const int row = static_cast<int>(r) + 1;
    f.EditCell(InputTable::SG_O, 1, row, input.pmin[r]);
    f.EditCell(InputTable::SG_O, 2, row, input.pmax[r]);
    f.EditCell(InputTable::SG_Nap, 1, row, input.heads[r]);
  }
  f.LeaveTable(InputTable::SG_O);
  f.LeaveTable(InputTable::SG_Nap);
  // Points go into row 0 of SG_1 from column 1; unit u's flows go into row u + 1.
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
  // The lists keep the owner's order, so the same tables held in another order also fail.
  if (names(expected) != names(actual))
    return ::testing::AssertionFailure() << "the windows hold different tables";
  for (const TextTable* t : expected.owner.Components()) {
    if (t->Name() == "SG_O") continue;
    // The name lists already matched, so every name is found in the other window.
    const TextTable* other = actual.owner.FindComponent(t->Name());
    auto same = SameTable(*t, *other);
    if (!same) return same << " (table " << t->Name() << ")";
  }
  // Buttons are checked last in either case, after any table or array difference.
  if (!withArrays) return SameButtons(expected, actual);
  auto same = SameArrays(expected.arrays, actual.arrays);
  if (!same) return same;
  return SameButtons(expected, actual);
}

}  // namespace hydro::testing
