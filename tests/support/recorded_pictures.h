#pragma once

#include <string>
#include <utility>
#include <vector>

#include "charts/chart_image_export.h"
#include "tables/errors.h"

namespace hydro::testing {

// Chart pictures that are only noted: which chart went to which name. The
// name `failOn` fails as a file that cannot be created.
class RecordedPictures : public ChartPictures {
 public:
  std::vector<std::pair<const Chart*, std::string>> saved;
  std::string failOn;

  void SaveChartBitmap(const Chart& chart, const std::string& fileName) override {
    if (fileName == failOn) throw CannotCreateFile(fileName, "No such file or directory");
    saved.emplace_back(&chart, fileName);
  }
  // The pictures of charts over heads: the heads each had, and the name.
  std::vector<std::pair<std::vector<double>, std::string>> headsSaved;
  void SaveHeadsChartPicture(const HeadsChart& chart, const std::string& fileName) override {
    if (fileName == failOn) throw CannotCreateFile(fileName, "No such file or directory");
    headsSaved.emplace_back(chart.heads, fileName);
  }
  // The names of the operating chart's and the day plan's pictures.
  std::vector<std::string> pagesSaved;
  void SaveOperatingChartPicture(const OperatingChart&, const std::string& fileName) override {
    SavePage(fileName);
  }
  void SaveDayPlanPicture(const DayResult&, const DayProfile&,
                          const std::string& fileName) override {
    SavePage(fileName);
  }

 private:
  void SavePage(const std::string& fileName) {
    if (fileName == failOn) throw CannotCreateFile(fileName, "No such file or directory");
    pagesSaved.push_back(fileName);
  }
};

}  // namespace hydro::testing
