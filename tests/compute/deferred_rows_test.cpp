#include "compute/pass/deferred_rows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tables/owner.h"

namespace hydro {
namespace {

// A block of rows of four numbers, kept as they are.
std::unique_ptr<NumberRows> PlainRows(int levels) {
  return std::make_unique<NumberRows>(
      levels, std::vector<NumberForm>{NumberForm::General, NumberForm::General, NumberForm::General,
                                      NumberForm::Fixed});
}

void FillRow(DeferredRows& rows, int i, const std::string& tag) {
  CellText* texts = rows.StageRows().TextRow(i - 1);
  for (int col = 0; col < 4; ++col) texts[col] = tag + std::to_string(col);
}

// Rows settled by a stage whose table has taken its rows are read from that
// table, also after the next stage filled fresh rows of its own; rows of the
// running stage come from its own block.
TEST(DeferredRows, RowsOfAHandedOverStageComeFromItsTable) {
  Owner owner;
  TextTable& SG_2 = CreateNamedTable(owner, "SG_2", 4, 8, 0, 2);
  TextTable& stage2 = CreateNamedTable(owner, "STG1", 4, 5, 0, 2);
  DeferredRows rows;
  rows.BeginPass();

  rows.BeginStage(2, PlainRows(3));
  for (int i = 1; i <= 3; ++i) FillRow(rows, i, "a" + std::to_string(i) + ".");
  rows.Settle(1);
  rows.Settle(3);
  rows.HandOver(stage2);
  EXPECT_EQ(stage2.Cell(2, 4), "a3.2");  // the table has the rows

  rows.BeginStage(3, PlainRows(5));
  for (int i = 1; i <= 4; ++i) FillRow(rows, i, "b" + std::to_string(i) + ".");
  const double level5[] = {5, 12.5, 3, 87.25};  // a row kept as numbers
  rows.StageRows().SetNumbers(4, level5);
  rows.Settle(3);
  rows.Settle(5);
  rows.WriteAll(SG_2);

  EXPECT_EQ(SG_2.Cell(0, 2), "a1.0");  // stage 2, from its table
  EXPECT_EQ(SG_2.Cell(3, 2), "a1.3");
  EXPECT_EQ(SG_2.Cell(1, 3), "");      // never settled
  EXPECT_EQ(SG_2.Cell(1, 4), "b3.1");  // stage 3 settled it last
  EXPECT_EQ(SG_2.Cell(0, 6), "5");     // texts made from the numbers
  EXPECT_EQ(SG_2.Cell(1, 6), "12,5");
  EXPECT_EQ(SG_2.Cell(3, 6), "87,250");
}

// A new pass forgets the stage tables of the last one, which may be freed.
TEST(DeferredRows, NewPassWritesNothingOfTheLast) {
  Owner owner;
  TextTable& SG_2 = CreateNamedTable(owner, "SG_2", 4, 4, 0, 2);
  DeferredRows rows;
  rows.BeginStage(2, PlainRows(2));
  FillRow(rows, 1, "old");
  rows.Settle(1);
  rows.HandOver(CreateNamedTable(owner, "STG1", 4, 4, 0, 2));
  owner.Free(owner.FindComponent("STG1"));
  rows.BeginPass();
  rows.WriteAll(SG_2);
  EXPECT_EQ(SG_2.Cell(0, 2), "");
}

}  // namespace
}  // namespace hydro
