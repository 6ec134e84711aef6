// The second page: the result table's layout, the power to distribute, the
// backward pass.
#include "app/error_detail.h"
#include "app/form1.h"
#include "compute/pass/backward_pass.h"

namespace hydro {

// Lays SG_3 out for the present N; numbers of an earlier run stay.
void TForm1::TabSheet2Show() {
  const int N = seNA.Value();
  SG_3.SetRowCount(N + 2);
  SG_3.SetFixedRows(1);
  SG_3.SetCell(0, 0, "№");
  SG_3.SetCell(1, 0, "Мощность N-го агрегата");
  SG_3.SetCell(2, 0, "Расход N-го агрегата");
  for (int u = 1; u <= N; ++u) SG_3.SetCell(0, u, std::to_string(u));
  SG_3.SetCell(0, N + 1, "Сумма:");
}

void TForm1::eRMChange() {
  buttons.PowerTextChanged(eRM.empty());
}

void TForm1::Button5Click() {
  RequireCurrentResults();
  const BackwardPassSettings settings = BackwardSettings();
  std::optional<Distribution> distribution;
  try {
    distribution = DistributeLoad(settings, {owner, SG_O, SG_1, SG_2});
  } catch (const Exception& e) {
    RethrowWithDetail(e, BackwardPassErrorDetail(e, Inputs(), eRM, ResultsNow()));
  }
  WriteDistribution(*distribution, SG_3);
  distributed = eRM;
  ViewMade(View::Distribution);
  buttons.BackwardPassDone();
}

}  // namespace hydro
