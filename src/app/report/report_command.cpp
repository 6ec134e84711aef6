/*
 * Builds the report from the form's data and hands it to a ReportOutput, with the form's progress
 * window. Saving asks for a file name, ends it in ".pdf", and asks before a file is replaced.
 */
#include "app/report/report_command.h"

#include "app/form1.h"
#include "app/report/report_sources.h"
#include "app/save_names.h"

namespace hydro {

std::string ReportFileName(const std::string& typed) {
  // Only the last four characters are lower-cased for the test, so "Plan.PDF" is kept as typed,
  // while "plan" becomes "plan.pdf". A name shorter than four characters always gets the ending.
  std::string end = typed.size() >= 4 ? typed.substr(typed.size() - 4) : std::string();
  for (char& c : end) c = static_cast<char>(c | 0x20);
  return end == ".pdf" ? typed : typed + ".pdf";
}

void SaveReportClick(TForm1& form, ReportOutput& output, const std::string& version) {
  const ReportSources sources = ReportSourcesOf(form, version);
  const std::optional<FileChoice> choice = form.dialogs.ChooseFile(FileDialog::SRDlg);
  // A closed dialog or an empty name ends the command with nothing written.
  if (!choice || choice->fileName.empty()) return;
  const std::string name = ReportFileName(choice->fileName);
  // The question is asked about the name with ".pdf" already added, because that is the file that
  // would be replaced.
  if (!MayReplace(form.dialogs, {name})) return;
  output.SavePdf(MakeReport(sources), name, form.progress);
}

void PrintReportClick(TForm1& form, ReportOutput& output, const std::string& version) {
  const ReportSources sources = ReportSourcesOf(form, version);
  output.Print(MakeReport(sources), form.progress);
}

}  // namespace hydro
