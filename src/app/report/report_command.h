#pragma once

#include <string>

#include "app/progress.h"
#include "app/report/report.h"

namespace hydro {

class TForm1;

// The caption of the report's progress window and its steps.
inline constexpr const char* kReportProgressTitle = "Отчёт";
inline constexpr const char* kReportMeasuring = "Разметка таблиц";
inline constexpr const char* kReportPainting = "Страницы отчёта";

// How the report reaches a file or paper: the windows and the batch tool draw
// it with Qt, tests record what they are given.
class ReportOutput {
 public:
  virtual ~ReportOutput() = default;
  // Writes the report as PDF, A4, replacing a file there only once the whole
  // report is written. The progress window shows how far it is; "Отмена"
  // stops it (ECancelled) and leaves any old file as it was. Throws
  // EFCreateError naming the file when it cannot be written.
  virtual void SavePdf(const Report& report, const std::string& fileName, Progress& progress) = 0;
  // Shows the report in the print preview, from which the system's print
  // dialog prints it.
  virtual void Print(const Report& report, Progress& progress) = 0;
};

// The name the report is written under: ".pdf" added to a name typed without
// it (any letter case).
std::string ReportFileName(const std::string& typed);

// «Отчёт…»: refused while a result is out of date (before any dialog), then
// the name (SRDlg), the question before a file is replaced, and the PDF.
void SaveReportClick(TForm1& form, ReportOutput& output, const std::string& version);
// «Печать…»: the same report into the print preview.
void PrintReportClick(TForm1& form, ReportOutput& output, const std::string& version);

}  // namespace hydro
