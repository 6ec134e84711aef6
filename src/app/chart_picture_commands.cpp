#include "app/chart_picture_commands.h"

#include <optional>

#include "app/save_names.h"

namespace hydro {
namespace {

std::optional<FileChoice> ChooseImageFile(Dialogs& dialogs, FileDialog dialog) {
  std::optional<FileChoice> choice = dialogs.ChooseFile(dialog);
  if (!choice || choice->fileName.empty()) return std::nullopt;
  return choice;
}

}  // namespace

void SaveMainChartImages(Dialogs& dialogs, ChartPictures& pictures, const Chart& flowChart,
                         const Chart& workingChart) {
  const auto choice = ChooseImageFile(dialogs, FileDialog::SPDlg);
  if (!choice) return;
  const std::string name1 = ChartImageName(choice->fileName, "_1", choice->filterIndex);
  const std::string name2 = ChartImageName(choice->fileName, "_2", choice->filterIndex);
  if (!MayReplace(dialogs, {name1, name2})) return;
  pictures.SaveChartBitmap(flowChart, name1);
  pictures.SaveChartBitmap(workingChart, name2);
}

void SaveWindowChartImage(Dialogs& dialogs, FileDialog dialog, ChartPictures& pictures,
                          const Chart& chart) {
  const auto choice = ChooseImageFile(dialogs, dialog);
  if (!choice) return;
  const std::string name = ChartImageName(choice->fileName, "", choice->filterIndex);
  if (!MayReplace(dialogs, {name})) return;
  pictures.SaveChartBitmap(chart, name);
}

FileDialog SaveDialogOf(const TChartWindow& window) {
  return window.family() == Family::Flow ? FileDialog::SD_2 : FileDialog::SD_3;
}

void SpeedButton1Click(const TChartWindow& window, ResultsState results, Dialogs& dialogs,
                       ChartPictures& pictures) {
  RefuseUnlessCurrent(results);
  SaveWindowChartImage(dialogs, SaveDialogOf(window), pictures, window.Chart1);
}

}  // namespace hydro
