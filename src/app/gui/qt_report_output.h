#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

#include "app/report/report_command.h"

namespace hydro {

class Form1View;
class TForm1;

// The report on screen and paper: a PDF file (WriteReportPdf), or the print
// preview, whose print button opens the system's print dialog.
class QtReportOutput : public ReportOutput {
 public:
  explicit QtReportOutput(QWidget* parent = nullptr) : parent_(parent) {}
  void SavePdf(const Report& report, const std::string& fileName, Progress& progress) override;
  void Print(const Report& report, Progress& progress) override;

 private:
  QPointer<QWidget> parent_;
};

// «Отчёт…» and «Печать…» at `place` of `bar`, each running its command on
// the view's model as the view's other buttons do.
void AddReportButtons(Form1View& view, TForm1& model, QWidget* bar, QRect place);

}  // namespace hydro
