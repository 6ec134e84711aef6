// The page "Режимная карта": the operating chart of the last forward pass.
#include "app/form1.h"

namespace hydro {

void TForm1::OperatingChartBuildClick() {
  if (!operatingChart.CanBuild()) return;
  RequireCurrentResults();
  const BackwardPassSettings settings = BackwardSettings();
  operatingChart.Build(settings, {owner, SG_O, SG_1, SG_2, SG_Nap}, progress);
  operatingChartPass = freshness.Pass();
}

void TForm1::OperatingChartSaveClick() {
  RequireCurrentResults();
  operatingChart.SaveWorkbook(dialogs, progress);
}

void TForm1::OperatingChartPictureClick() {
  RequireCurrentResults();
  operatingChart.SavePicture(dialogs, pictures);
}

}  // namespace hydro
