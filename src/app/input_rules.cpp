// The first page's input tables: headings, shapes that follow the counts and
// the limits mode, and the edits that make the forward pass available again.
#include <algorithm>

#include "app/form1.h"
#include "app/kept_beyond.h"
#include "compute/pass/stage_tables.h"

namespace hydro {
namespace {

constexpr std::string_view kUnitNumberHeading = "Номер агрегата";

// Row 0 of SG_2 for the last stage of N units, columns 0 to 2.
void WriteStageHeadings(TextTable& SG_2, int N) {
  SG_2.SetCell(0, 0, PowerHeading(N));
  SG_2.SetCell(1, 0, FlowHeading(N));
  SG_2.SetCell(2, 0, UnitLoadHeading(N));
}

// A row that comes into view keeps what was typed into it while it was a
// unit row (its number in column 0: typing "32" over 4 passes through "3" and
// must not lose unit 4); any other row (an efficiency row of a pass, a row
// never used) is blanked whole, also beyond the column count.
void ShowUnitRow(TextTable& table, int u) {
  const std::string number = std::to_string(u);
  if (table.Cell(0, u) == number) return;
  table.ClearRow(u);
  table.SetCell(0, u, number);
}

}  // namespace

void TForm1::TabSheet1Show() {
  const int N = seNA.Value();
  SG_1.SetCell(0, 0, kUnitNumberHeading);
  WriteStageHeadings(SG_2, N);
  SG_2.SetCell(3, 0, "КПД");
  SG_2.SetCell(0, 1, "кВт");
  SG_2.SetCell(1, 1, "м3/с");
  SG_2.SetCell(2, 1, "кВт");
  SG_2.SetCell(3, 1, "Н (м)");  // Cyrillic capital En
  SG_O.SetCell(0, 0, kUnitNumberHeading);
  SG_O.SetCell(1, 0, "Pmin");
  SG_O.SetCell(2, 0, "Pmax");
  SG_Nap.SetCell(0, 0, "№");
  SG_Nap.SetCell(1, 0, "H (м)");  // Latin capital H
}

// Runs on every character typed into seNA, so a negative N can arrive here;
// the fixed-row rule of SG_O then stops the handler before SG_Nap and the rows.
void TForm1::seNAChange() {
  if (family) DropFamily("изменено число агрегатов");
  const int N = seNA.Value();
  WriteStageHeadings(SG_2, N);
  if (N == 0) {
    for (TextTable* table : {&SG_1, &SG_O, &SG_Nap}) {
      table->SetRowCount(1);
      table->SetFixedRows(0);
    }
  } else {
    SG_1.SetRowCount(N + 1);
    SG_O.SetRowCount(N + 1);
    SG_O.SetFixedRows(1);
    SG_Nap.SetRowCount(N + 1);
    SG_Nap.SetFixedRows(1);
    for (int u = 1; u <= N; ++u) {
      ShowUnitRow(SG_1, u);
      ShowUnitRow(SG_O, u);
      ShowUnitRow(SG_Nap, u);
    }
  }
  // Units that remain keep their marks; those beyond N keep theirs aside.
  ResizeKeeping(RepairMarks, repairMarksAside_, static_cast<std::size_t>(std::max(N, 0)));
  buttons.InputChanged();
}

void TForm1::ForgetUnitRows() {
  const int N = std::max(0, seNA.Value());
  for (TextTable* table : {&SG_1, &SG_O, &SG_Nap}) {
    for (int r = 1; r < table->StoredRows(); ++r) table->ClearRow(r);
    for (int u = 1; u <= N && u < table->RowCount(); ++u) table->SetCell(0, u, std::to_string(u));
  }
  repairMarksAside_.clear();
}

void TForm1::seKRVChange() {
  if (family) DropFamily("изменено число точек");
  const int N = seNA.Value();
  const int M = seKRV.Value();
  if (N != 0) SG_1.SetColCount(M + 1);
  SG_1.SetFixedCols(M != 0 ? 1 : 0);
  buttons.InputChanged();
}

void TForm1::seSHVCChange() {
  buttons.InputChanged();
}

// Only the row counts change; the count rule lowers the fixed rows if needed.
// A family in use is derived again at the heads the mode now reads.
void TForm1::rbKOClick() {
  if (rbKO == 0) {
    SG_O.SetRowCount(2);
    SG_Nap.SetRowCount(2);
  } else if (rbKO == 1) {
    const int N = seNA.Value();
    SG_O.SetRowCount(N + 1);
    SG_Nap.SetRowCount(N + 1);
  }
  if (family) DeriveFromFamily();
}

void TForm1::SG_1Exit() {
  buttons.InputChanged();
}
void TForm1::SG_OExit() {
  buttons.InputChanged();
}
void TForm1::SG_NapExit() {
  buttons.InputChanged();
  if (family) DeriveFromFamily();
}

}  // namespace hydro
