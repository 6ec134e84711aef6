/*
 * Works out the file names and formats of chart pictures from their extensions. ExtensionOf finds
 * a name's extension in small letters. ChartImageName puts a suffix before a picture extension, or
 * appends the filter entry's extension. PictureFormatOf maps the extension to a format, with PNG
 * as the default. ChartPictures' default savers for the computed charts always throw
 * CannotCreateFile with a message, so only a class that overrides them writes those pictures.
 */
#include "charts/chart_image_export.h"

#include <algorithm>
#include <cctype>

#include "tables/errors.h"

namespace hydro {
namespace {

// The extension of the name's last part, dot included, in small letters;
// empty when it has none.
std::string ExtensionOf(std::string_view name) {
  const std::size_t slash = name.find_last_of('/');
  const std::size_t dot = name.find_last_of('.');
  // Only '/' separates parts: "dir.v/chart" has no extension, because its dot lies before the
  // slash. A name ending in a dot has none either.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash) ||
      dot + 1 == name.size())
    return {};
  // The substring starts at the dot, so the dot is kept.
  std::string ext(name.substr(dot));
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

bool IsPictureExtension(std::string_view ext) {
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".bmp";
}

}  // namespace

std::string_view PictureExtension(int entry) {
  switch (entry) {
    case 2:
      return ".jpg";
    case 3:
      return ".jpeg";
    case 4:
      return ".bmp";
    default:
      return ".png";
  }
}

std::string ChartImageName(std::string_view name, std::string_view suffix, int entry) {
  const std::string ext = ExtensionOf(name);
  if (IsPictureExtension(ext)) {
    // The base and the tail are cut from the name by length, so the extension keeps its own letter
    // case: "Chart.PNG" with "_2" gives "Chart_2.PNG".
    const std::string_view base = name.substr(0, name.size() - ext.size());
    return std::string(base) + std::string(suffix) +
           std::string(name.substr(name.size() - ext.size()));
  }
  // A name without a picture extension keeps it and gains one: "chart.txt" with "_1" and entry 4
  // gives "chart.txt_1.bmp".
  return std::string(name) + std::string(suffix) + std::string(PictureExtension(entry));
}

PictureFormat PictureFormatOf(std::string_view fileName) {
  const std::string ext = ExtensionOf(fileName);
  // The comparison uses the lowered extension, so "x.JPG" gives JPEG, while "x" and "x.gif" give
  // PNG.
  if (ext == ".jpg" || ext == ".jpeg") return PictureFormat::Jpeg;
  if (ext == ".bmp") return PictureFormat::Bmp;
  return PictureFormat::Png;
}

void ChartPictures::SaveOperatingChartPicture(const OperatingChart&, const std::string& fileName) {
  throw CannotCreateFile(fileName, "рисунок режимной карты сохраняется только в окне программы");
}

void ChartPictures::SaveHeadsChartPicture(const HeadsChart&, const std::string& fileName) {
  throw CannotCreateFile(fileName,
                         "рисунок режимной карты по напорам сохраняется только в окне программы");
}

void ChartPictures::SaveDayPlanPicture(const DayResult&, const DayProfile&,
                                       const std::string& fileName) {
  throw CannotCreateFile(fileName, "рисунок суточного графика сохраняется только в окне программы");
}

void ChartPictures::SaveActualPicture(const ActualAnalysis&, const std::string& fileName) {
  throw CannotCreateFile(fileName, "рисунок анализа работы сохраняется только в окне программы");
}

}  // namespace hydro
