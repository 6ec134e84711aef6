#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "app/progress.h"
#include "charts/chart_image_export.h"
#include "charts/operating_chart_drawing.h"
#include "compute/chart/operating_chart.h"

namespace hydro {

// The caption of the page, of its progress window and its steps.
inline constexpr const char* kOperatingChartTitle = "Режимная карта";
inline constexpr const char* kOperatingChartLevels = "Распределение по уровням";
inline constexpr const char* kOperatingChartDrawing = "Построение графика";

// The page "Режимная карта" without widgets: the chart built from the last
// forward pass (every level of the last stage distributed, with the water
// saved against both equal loadings), its drawing thinned to the plot, and
// what its commands may do. The table on screen asks it for the cells of the
// rows it shows (OperatingChartCell); the chart shows the drawing.
class OperatingChartPage {
 public:
  // The plot's width in pixels, set by the window: the drawing is thinned to it.
  int plotColumns = 1200;

  const std::optional<OperatingChart>& Chart() const { return chart_; }
  const OperatingChartDrawing& Drawing() const { return drawing_; }
  // Changes with every build and every clearing.
  std::uint64_t Revision() const { return revision_; }

  // "Построить" works once a forward pass has left its tables; "Сохранить
  // книгу" and "Сохранить рисунок" once a chart is built.
  bool CanBuild() const { return resultsReady_; }
  bool CanSave() const { return chart_.has_value(); }

  // The forward pass left its tables (true), or the results were cleared
  // (false: the chart goes too).
  void ResultsChanged(bool ready);

  // Builds the chart and its drawing, showing the progress window with
  // "Отмена" past half a second. An error (the backward pass's, or
  // PassCancelled) leaves the chart shown before.
  void Build(const BackwardPassSettings& settings, const OperatingChartTables& tables,
             Progress& progress);
  // Saves the chart as a workbook under a name chosen in SDlg (ChooseSaveName:
  // the extension added, a file replaced only when the user agrees), telling
  // the outcome as the results saves do.
  void SaveWorkbook(Dialogs& dialogs, Progress& progress) const;
  // Saves the chart's picture under a name chosen in SPDlg (the entry's
  // extension added, as for the chart pictures).
  void SavePicture(Dialogs& dialogs, ChartPictures& pictures) const;

  // The level whose power is nearest to `power`; nothing without a chart.
  std::optional<std::size_t> LevelNear(double power) const;
  // What the pointer over the chart shows for a level: the power, each
  // running unit's load and flow, the totals and the water saved.
  std::string LevelSummary(std::size_t level) const;

 private:
  std::optional<OperatingChart> chart_;
  OperatingChartDrawing drawing_;
  std::vector<std::size_t> byPower_;  // LevelsByPower
  std::uint64_t revision_ = 0;
  bool resultsReady_ = false;
};

}  // namespace hydro
