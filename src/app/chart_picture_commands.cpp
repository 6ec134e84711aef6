/*
 * Picture commands of the main window and of the chart windows, each taking names from a save
 * dialog and writing charts through ChartPictures. The main command takes two names from one
 * dialog; a window's command picks its dialog by the window's family.
 */
#include "app/chart_picture_commands.h"

#include "app/save_names.h"

namespace hydro {

void SaveMainChartImages(Dialogs& dialogs, ChartPictures& pictures, const Chart& flowChart,
                         const Chart& workingChart) {
  const auto names = ChooseSaveNames(dialogs, FileDialog::SPDlg, {"_1", "_2"});
  if (!names) return;
  pictures.SaveChartBitmap(flowChart, (*names)[0]);
  pictures.SaveChartBitmap(workingChart, (*names)[1]);
}

void SaveWindowChartImage(Dialogs& dialogs, FileDialog dialog, ChartPictures& pictures,
                          const Chart& chart) {
  if (const auto name = ChooseSaveName(dialogs, dialog)) pictures.SaveChartBitmap(chart, *name);
}

FileDialog SaveDialogOf(const TChartWindow& window) {
  return window.family() == Family::Flow ? FileDialog::SD_2 : FileDialog::SD_3;
}

void SpeedButton1Click(const TChartWindow& window, const std::function<void()>& requireCurrent,
                       Dialogs& dialogs, ChartPictures& pictures) {
  // Runs before any dialog, so a throw from requireCurrent ends the command with nothing asked or
  // written.
  requireCurrent();
  SaveWindowChartImage(dialogs, SaveDialogOf(window), pictures, window.Chart1);
}

}  // namespace hydro
