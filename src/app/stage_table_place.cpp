/*
 * Works out where each stage table stands in the results page and hands that place to every stage
 * table an owner holds, telling them apart by name.
 */
#include "app/stage_table_place.h"

#include <optional>
#include <string>

#include "compute/pass/stage_tables.h"

namespace hydro {
namespace {

constexpr int kMargin = 8;
constexpr int kWidth = 430;
constexpr int kGap = 10;
constexpr int kHeight = 440;
constexpr int kColumnWidth = 100;
constexpr int kRowHeight = 24;

}  // namespace

TableDisplay StageTablePlace(int k) {
  TableDisplay place;
  place.Parent = std::string(kStageTableParent);
  // The tables stand left to right, one table width plus the gap apart: k = 1 starts at 8, k = 2
  // at 8 + 440 = 448, k = 3 at 888.
  place.Left = kMargin + (kWidth + kGap) * (k - 1);
  place.Top = kMargin;
  place.Width = kWidth;
  place.Height = kHeight;
  place.DefaultColWidth = kColumnWidth;
  place.DefaultRowHeight = kRowHeight;
  return place;
}

void PlaceStageTables(Owner& owner) {
  for (TextTable* table : owner.Components()) {
    // Only components whose name StageTableNumber turns into a number are placed; any other table
    // keeps its display as it was.
    if (const std::optional<int> k = StageTableNumber(table->Name()))
      table->display = StageTablePlace(*k);
  }
}

}  // namespace hydro
