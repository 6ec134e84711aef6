// The page "Зоны и ремонт": the forbidden zones of SG_Z and the repair marks,
// edits that make the forward pass available again, and their reading.
#include "app/form1.h"
#include "app/zone_table.h"

namespace hydro {

void TForm1::SetRepairMark(int u, bool inRepair) {
  if (u < 1 || u > static_cast<int>(RepairMarks.size())) return;
  if (RepairMarks[static_cast<std::size_t>(u - 1)] == inRepair) return;
  RepairMarks[static_cast<std::size_t>(u - 1)] = inRepair;
  buttons.InputChanged();
  inputsChanged = true;
}

void TForm1::AddZoneRow() {
  const int row = SG_Z.RowCount();
  // Text an earlier, longer table left in the store does not come back.
  SG_Z.ClearRow(row);
  SG_Z.SetRowCount(row + 1);
  SG_Z.SetFixedRows(1);
  buttons.InputChanged();
  inputsChanged = true;
}

void TForm1::DeleteZoneRow(int row) {
  const int last = SG_Z.RowCount() - 1;
  if (row < 1 || row > last) return;
  for (int r = row; r < last; ++r)
    for (int c = 0; c < kZoneCols; ++c) SG_Z.SetCell(c, r, std::string(SG_Z.Cell(c, r + 1)));
  SG_Z.ClearRow(last);
  // One row stays, blank, below the headings.
  if (last > 1) SG_Z.SetRowCount(last);
  buttons.InputChanged();
  inputsChanged = true;
}

void TForm1::SG_ZExit() {
  buttons.InputChanged();
}

std::vector<UnitRestriction> TForm1::Restrictions() const {
  return ReadUnitRestrictions(SG_Z, RepairMarks, seNA.Value());
}

ForwardPassSettings TForm1::ForwardSettings() const {
  return {seNA.Value(), seKRV.Value(), seSHVC.Value(), rbKO, Restrictions()};
}

BackwardPassSettings TForm1::BackwardSettings() const {
  return {seNA.Value(), seKRV.Value(), seSHVC.Value(), rbKO, eRM, Restrictions()};
}

}  // namespace hydro
