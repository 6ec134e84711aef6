#include "charts/chart_image_export.h"

#include "tables/errors.h"

namespace hydro {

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

void ChartPictures::SaveOperatingChartPicture(const OperatingChart&, const std::string& fileName) {
  throw CannotCreateFile(fileName, "рисунок режимной карты сохраняется только в окне программы");
}

}  // namespace hydro
