#include "charts/chart_image_export.h"

#include <optional>

namespace hydro {
namespace {

std::optional<FileChoice> ChooseImageFile(Dialogs& dialogs, FileDialog dialog) {
  std::optional<FileChoice> choice = dialogs.ChooseFile(dialog);
  if (!choice || choice->fileName.empty()) return std::nullopt;
  return choice;
}

}  // namespace

std::string ChartImageName(std::string_view name, std::string_view suffix, int entry) {
  std::string result(name);
  result += suffix;
  switch (entry) {
    case 2:
      result += ".jpg";
      break;
    case 3:
      result += ".jpeg";
      break;
    case 4:
      result += ".bmp";
      break;
    default:
      break;
  }
  return result;
}

void SaveMainChartImages(Dialogs& dialogs, ChartPictures& pictures, const Chart& flowChart,
                         const Chart& workingChart) {
  const auto choice = ChooseImageFile(dialogs, FileDialog::SPDlg);
  if (!choice) return;
  const std::string name1 = ChartImageName(choice->fileName, "_1", choice->filterIndex);
  const std::string name2 = ChartImageName(choice->fileName, "_2", choice->filterIndex);
  pictures.SaveChartBitmap(flowChart, name1);
  pictures.SaveChartBitmap(workingChart, name2);
}

void SaveWindowChartImage(Dialogs& dialogs, FileDialog dialog, ChartPictures& pictures,
                          const Chart& chart) {
  const auto choice = ChooseImageFile(dialogs, dialog);
  if (!choice) return;
  pictures.SaveChartBitmap(chart, ChartImageName(choice->fileName, "", choice->filterIndex));
}

}  // namespace hydro
