#pragma once

#include <string>

#include "app/progress.h"
#include "app/report/report.h"
#include "app/report/report_layout.h"

class QPagedPaintDevice;
class QPainter;

namespace hydro {

// Draws a report onto a paged device (a PDF file, a printer, the print
// preview): the pages as report_layout.h lays them out for the device's page,
// the tables in a font of fixed width, the charts as lines and areas (the
// pictures' own drawing), and "Стр. N из M" under every page. Needs a
// QApplication.
class ReportPainter {
 public:
  // Measures the device's page and lays the report out on it, telling
  // `progress` how far the tables' measuring is ("Отмена": ECancelled).
  ReportPainter(const Report& report, QPagedPaintDevice& device, Progress& progress);

  int Pages() const { return static_cast<int>(layout_.pages.size()); }
  const ReportMetrics& Metrics() const { return metrics_; }
  // Draws every page with a painter begun on the device, a new page between
  // two; "Отмена" stops it with ECancelled.
  void PaintAll(QPainter& painter, QPagedPaintDevice& device, Progress& progress) const;
  // Draws page `page` (from 0) with a painter begun on the device.
  void PaintPage(QPainter& painter, int page) const;

 private:
  std::string title_;  // under every page
  double scale_ = 1;   // device pixels a tenth of a point
  ReportMetrics metrics_;
  ReportLayout layout_;
};

// Writes the report as a PDF file, A4: into a temporary file that replaces
// `fileName` only once the report is whole, so that a failure or "Отмена"
// (ECancelled) leaves an old file as it was. The progress window shows the
// measuring and the pages. Throws EFCreateError naming the file when it
// cannot be written. Gives the number of pages.
int WriteReportPdf(const Report& report, const std::string& fileName, Progress& progress);

}  // namespace hydro
