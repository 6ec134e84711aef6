/*
 * Puts reports on paper or into a PDF file, and adds the two buttons that start those commands.
 * SavePdf hands the work to WriteReportPdf. Print sets up an A4 portrait page with 15 mm margins,
 * opens Qt's print preview and draws the report into whatever printer device the preview asks for.
 * AddReportButtons shares one QtReportOutput between the handlers of both buttons.
 */
#include "app/gui/qt_report_output.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <exception>
#include <memory>

#include "app/cli/version.h"
#include "app/gui/form1_view.h"
#include "app/gui/report_painter.h"
#include "tables/errors.h"

namespace hydro {

void QtReportOutput::SavePdf(const Report& report, const std::string& fileName,
                             Progress& progress) {
  WriteReportPdf(report, fileName, progress);
}

void QtReportOutput::Print(const Report& report, Progress& progress) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                    QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
  printer.setDocName(QString::fromStdString(report.title));
  QPrintPreviewDialog preview(&printer, parent_);
  preview.setWindowTitle(QStringLiteral("Печать отчёта"));
  // The preview asks for the pages again when its page setup changes; an
  // error leaves the pages drawn so far and is reported once it closes.
  std::exception_ptr error;
  // Each paint request builds a new ReportPainter, so the layout follows the preview's current
  // page setup.
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&](QPrinter* device) {
    try {
      // The scope covers the measuring and the painting of this one request.
      const ProgressScope scope(progress, kReportProgressTitle);
      const ReportPainter pages(report, *device, progress);
      QPainter painter(device);
      pages.PaintAll(painter, *device, progress);
    } catch (const ECancelled&) {
      // The pages drawn stay in the preview.
    } catch (...) {
      error = std::current_exception();
    }
  });
  // Runs until the preview closes; the paint requests arrive inside it.
  preview.exec();
  if (error) std::rethrow_exception(error);
}

void AddReportButtons(Form1View& view, TForm1& model, QWidget* bar, QRect place) {
  // Shared ownership keeps the output alive as long as either button's handler, since the handlers
  // outlive this function.
  auto output = std::make_shared<QtReportOutput>(&view);
  // The place is split into two buttons with a 5-pixel gap: a width of 205 gives 100 each, and 206
  // gives 100 on the left and 101 on the right.
  const int half = (place.width() - 5) / 2;
  auto* save = new QPushButton(QStringLiteral("Отчёт…"), bar);
  save->setObjectName(QStringLiteral("btReport"));
  save->setGeometry(place.x(), place.y(), half, place.height());
  auto* print = new QPushButton(QStringLiteral("Печать…"), bar);
  print->setObjectName(QStringLiteral("btPrint"));
  print->setGeometry(place.x() + half + 5, place.y(), place.width() - half - 5, place.height());
  // The view and the model are captured by reference, so both must outlive the buttons; a click
  // only hands the command to view.Dispatch.
  QObject::connect(save, &QPushButton::clicked, &view, [&view, &model, output] {
    view.Dispatch([&model, output] { SaveReportClick(model, *output, kProgramVersion); });
  });
  QObject::connect(print, &QPushButton::clicked, &view, [&view, &model, output] {
    view.Dispatch([&model, output] { PrintReportClick(model, *output, kProgramVersion); });
  });
}

}  // namespace hydro
