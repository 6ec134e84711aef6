#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/dialogs.h"
#include "app/progress.h"
#include "app/step_progress.h"
#include "charts/actual_drawing.h"
#include "charts/chart_image_export.h"
#include "compute/actual/actual_analysis.h"
#include "compute/common/pass_control.h"
#include "compute/station/station.h"

namespace hydro {

// The caption of the page and of its progress window, and its step.
inline constexpr const char* kActualTitle = "Анализ работы";
inline constexpr const char* kActualStep = "Наименьший расход по журналу";

// Shows the analysis's passes in the progress window for as long as it
// lives; "Отмена" stops them.
class ActualProgress : public StepProgress {
 public:
  explicit ActualProgress(Progress& progress) : StepProgress(progress, kActualTitle, kActualStep) {}
};

// The page "Анализ работы" without widgets: a log of the station's actual
// operation read from a file and analysed against the least flow of the
// station as the window holds it, and what its commands may do.
class ActualPage {
 public:
  // Reads the log and analyses it with the progress window ("Отмена" stops
  // it, leaving the analysis shown before). Throws what the reader and
  // AnalyseActual throw; nothing changes then.
  void Analyse(const Station& station, const std::string& logName, Progress& progress);

  const std::optional<ActualAnalysis>& Result() const { return result_; }
  const ActualDrawing& Drawing() const { return drawing_; }
  const std::string& LogName() const { return logName_; }
  std::uint64_t Revision() const { return revision_; }
  bool CanSave() const { return result_.has_value(); }

  // Saves the analysis as a workbook (SDlg) or a picture (SPDlg).
  void SaveWorkbook(Dialogs& dialogs, Progress& progress) const;
  void SavePicture(Dialogs& dialogs, ChartPictures& pictures) const;

  // The period's figures and notes, as lines of text.
  std::string SummaryText() const;

 private:
  std::optional<ActualAnalysis> result_;
  ActualDrawing drawing_;
  std::string logName_;
  std::uint64_t revision_ = 0;
};

}  // namespace hydro
