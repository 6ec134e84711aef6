/*
 * Analyses an actual-operation log against the station and keeps the result for the page's
 * drawing, summary and save commands. Analyse works on a local result through Progress::RunAside
 * and replaces the drawing, result, log name and revision only after the analysis and drawing
 * succeed, so a throw leaves the earlier analysis shown. The save commands and SummaryText do
 * nothing without a result.
 */
#include "app/actual_page.h"

#include "app/box_text.h"
#include "app/results_save_command.h"
#include "app/save_progress.h"
#include "workbook/read/actual_log_file.h"
#include "workbook/write/actual_workbook.h"

namespace hydro {

void ActualPage::Analyse(const Station& station, const std::string& logName, Progress& progress) {
  ActualAnalysis result;
  {
    // The braces end the progress window before any member changes.
    ActualProgress control(progress);
    progress.RunAside([&] { result = AnalyseActual(station, ReadActualLog(logName), &control); });
  }
  // The drawing is made before any member is assigned, so a throw here also keeps the old state
  // whole.
  drawing_ = DrawActual(result);
  result_ = std::move(result);
  logName_ = logName;
  ++revision_;
}

void ActualPage::SaveWorkbook(Dialogs& dialogs, Progress& progress) const {
  if (!result_) return;
  const std::optional<FileChoice> choice = dialogs.ChooseFile(FileDialog::SDlg);
  if (!choice || choice->fileName.empty()) return;
  SaveProgress control(progress);
  const StoreResult result = SaveActualAnalysis(*result_, choice->fileName, &control);
  if (result.ok) {
    dialogs.Information(kSaved);
  } else {
    // The failure reason goes through BoxText, so control characters and very long text stay
    // showable.
    dialogs.Information(kNotSaved, BoxText(result.reason));
  }
}

void ActualPage::SavePicture(Dialogs& dialogs, ChartPictures& pictures) const {
  if (!result_) return;
  const std::optional<FileChoice> choice = dialogs.ChooseFile(FileDialog::SPDlg);
  if (!choice || choice->fileName.empty()) return;
  pictures.SaveActualPicture(*result_, ChartImageName(choice->fileName, "", choice->filterIndex));
}

std::string ActualPage::SummaryText() const {
  if (!result_) return {};
  std::string text = "Журнал: " + logName_ + "\n";
  for (const auto& [caption, value] : ActualSummary(*result_))
    text += caption + ": " + value + "\n";
  for (const std::string& note : ActualNotes(*result_)) text += note + "\n";
  // Drops the final "\n"; the text always holds at least the log line here.
  text.pop_back();
  return text;
}

}  // namespace hydro
