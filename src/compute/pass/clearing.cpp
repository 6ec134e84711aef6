#include "compute/pass/clearing.h"

#include "compute/pass/stage_tables.h"

namespace hydro {

void ClearDistribution(TextTable& SG_3) {
  for (int r = 1; r < SG_3.RowCount(); ++r)
    for (int c = 1; c < SG_3.ColCount(); ++c) SG_3.SetCell(c, r, "");
}

void ClearAllResults(int N, Owner& owner, TextTable& SG_1, TextTable& SG_2, TextTable& SG_3) {
  // Column 0 keeps the heading, the unit numbers and the labels of the
  // efficiency rows, which stay in the table with empty values.
  for (int c = 1; c < SG_1.ColCount(); ++c) SG_1.ClearColumn(c);
  ClearForwardResults(N, owner, SG_2);
  ClearDistribution(SG_3);
}

void ClearForwardResults(int N, Owner& owner, TextTable& SG_2) {
  for (int r = 2; r < SG_2.RowCount(); ++r) SG_2.ClearRow(r);
  RemoveStageTables(owner, N);
}

}  // namespace hydro
