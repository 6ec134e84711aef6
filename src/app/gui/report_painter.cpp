/*
 * Turns a report laid out by LayOutReport into pages on a Qt paged device. The constructor
 * measures the device's page in points and the fixed-width table font, then lays the report out
 * while feeding the first 30% of the progress bar. PaintAll walks the pages, reports the rest of
 * the bar and starts a new device page between two pages. PaintPage draws one page's texts,
 * tables, charts and footer in painter units of a tenth of a point. WriteReportPdf drives this for
 * a PDF written through QSaveFile, committing only after every page is drawn.
 */
#include "app/gui/report_painter.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QSaveFile>
#include <algorithm>

#include "app/report/report_command.h"
#include "charts/gui/day_plan_picture.h"
#include "charts/gui/heads_chart_picture.h"
#include "charts/gui/operating_chart_picture.h"
#include "tables/errors.h"

namespace hydro {
namespace {

// The painter draws in tenths of a point: fonts are sized in whole units.
constexpr double kTenths = 10;
// The height of one text line; every vertical position is a line index times this.
constexpr double kLineHeight = 8.6;  // points
constexpr double kMarginMm = 15;
// The PDF file's resolution: a device pixel is a tenth of a point.
constexpr int kPdfResolution = 720;
// The measuring of the tables takes this part of the progress bar.
constexpr double kMeasuringPart = 0.3;
// A thin rule across a long table every so many rows.
constexpr std::size_t kRowsBetweenRules = 5;

const char* const kSans = "Liberation Sans";
const char* const kMono = "Liberation Mono";

QFont Font(const char* family, double points, bool bold = false) {
  QFont font{QString::fromLatin1(family)};
  // Compares pointers, not text: only the kMono constant itself gets the monospace hint.
  font.setStyleHint(family == kMono ? QFont::Monospace : QFont::SansSerif);
  // The pixel size is in tenths of a point, rounded: 8.5 points gives 85, and 7 gives 70.
  font.setPixelSize(static_cast<int>(points * kTenths + 0.5));
  font.setBold(bold);
  return font;
}

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

ECancelled Cancelled() {
  return ECancelled("Составление отчёта прервано пользователем");
}

// A line of a table: its characters set on the grid of the font's fixed
// width as glyphs, without shaping and without the blanks. The rows of a long
// table are most of a report, and the PDF writer spends its time per glyph.
class GridLine {
 public:
  GridLine(const QFont& font, double charWidth)
      : font_(QRawFont::fromFont(font)), charWidth_(charWidth) {}

  // Glyph i is placed at column i times the character width, so the columns line up whatever the
  // font's own advances are; a blank only moves on a column.
  void Draw(QPainter& painter, const QPointF& at, const std::string& text) const {
    const QString line = Text(text);
    const QList<quint32> all = font_.glyphIndexesForString(line);
    QList<quint32> glyphs;
    QList<QPointF> places;
    glyphs.reserve(all.size());
    places.reserve(all.size());
    for (qsizetype i = 0; i < line.size() && i < all.size(); ++i) {
      if (line[i] == QLatin1Char(' ')) continue;
      glyphs.append(all[i]);
      places.append(QPointF(static_cast<double>(i) * charWidth_, 0));
    }
    // A line of blanks draws nothing.
    if (glyphs.isEmpty()) return;
    QGlyphRun run;
    run.setRawFont(font_);
    run.setGlyphIndexes(glyphs);
    run.setPositions(places);
    painter.drawGlyphRun(at, run);
  }

 private:
  QRawFont font_;
  double charWidth_;
};

}  // namespace

ReportPainter::ReportPainter(const Report& report, QPagedPaintDevice& device, Progress& progress)
    : title_(report.title) {
  // Scales tenths of a point to device pixels: at 720 dpi a tenth of a point is one pixel, so the
  // scale is 1; at 1200 dpi it is about 1.67.
  scale_ = device.logicalDpiX() / (72.0 * kTenths);
  const double pointsPerPixel = 72.0 / device.logicalDpiX();
  // The page size in points: a width of 5100 pixels at 720 dpi gives 510 points.
  metrics_.width = device.width() * pointsPerPixel;
  metrics_.height = device.height() * 72.0 / device.logicalDpiY();
  metrics_.lineHeight = kLineHeight;
  // The tables' font measured as it is drawn: its pixel size is in tenths of
  // a point, whatever the device's resolution.
  metrics_.charWidth =
      QFontMetricsF(Font(kMono, 7), &device).horizontalAdvance(QLatin1Char('0')) / kTenths;
  // Maps the layout's own 0 to 1 onto the first 30% of the bar; the report's answer, false after
  // "Отмена", goes back to the layout.
  layout_ = LayOutReport(report, metrics_, [&progress](double done) {
    return progress.Report(kReportMeasuring, kMeasuringPart * done);
  });
}

void ReportPainter::PaintAll(QPainter& painter, QPagedPaintDevice& device,
                             Progress& progress) const {
  // Page p reports the fraction 0.3 + 0.7·p/M: the third of 10 pages (p = 2) gives 0.44.
  for (int page = 0; page < Pages(); ++page) {
    if (!progress.Report(std::string(kReportPainting) + ": " + std::to_string(page + 1) + " из " +
                             std::to_string(Pages()),
                         kMeasuringPart + (1 - kMeasuringPart) * page / Pages()))
      throw Cancelled();
    // No newPage before the first page, since the device already starts on one.
    if (page > 0) device.newPage();
    PaintPage(painter, page);
  }
}

void ReportPainter::PaintPage(QPainter& painter, int index) const {
  const ReportPage& page = layout_.pages[static_cast<std::size_t>(index)];
  // All lengths are in painter units, tenths of a point: a line of 8.6 points is 86 units.
  const double line = metrics_.lineHeight * kTenths;
  const double width = metrics_.width * kTenths;
  const double height = metrics_.height * kTenths;
  const double charWidth = metrics_.charWidth * kTenths;
  // Text stands on its line's baseline, a quarter of the line above its foot.
  const auto baseline = [line](int at, int lines = 1) { return (at + lines) * line - 0.25 * line; };

  // save and restore keep this page's scale, pen and font from reaching the next page or the
  // caller.
  painter.save();
  painter.scale(scale_, scale_);
  painter.setPen(Qt::black);

  for (const PlacedText& text : page.texts) {
    switch (text.kind) {
      case ReportLineKind::Title:
        painter.setFont(Font(kSans, 14, true));
        painter.drawText(QPointF(0, baseline(text.line, kReportTitleLines)), Text(text.text));
        break;
      case ReportLineKind::SectionTitle: {
        painter.setFont(Font(kSans, 11, true));
        painter.drawText(QPointF(0, baseline(text.line, kSectionTitleLines)), Text(text.text));
        // The rule sits a tenth of a line above the foot of the title block, under its text.
        const double rule = (text.line + kSectionTitleLines) * line - 0.1 * line;
        painter.setPen(QPen(Qt::black, 0.6 * kTenths));
        painter.drawLine(QPointF(0, rule), QPointF(width, rule));
        painter.setPen(Qt::black);
        break;
      }
      case ReportLineKind::TableCaption:
        painter.setFont(Font(kSans, 8, true));
        painter.drawText(QPointF(0, baseline(text.line)), Text(text.text));
        break;
      case ReportLineKind::TitleLine:
      case ReportLineKind::Text:
        painter.setFont(Font(kSans, 8.5));
        painter.drawText(QPointF(0, baseline(text.line)), Text(text.text));
        break;
    }
  }

  // Built once per page, so each font is turned into a raw font here and not once per row.
  const GridLine headingText(Font(kMono, 7, true), charWidth);
  const GridLine rowText(Font(kMono, 7), charWidth);
  const QPen rule(QColor(90, 90, 90), 0.5 * kTenths);
  const QPen faint(QColor(190, 190, 190), 0.3 * kTenths);
  for (const PlacedTable& placed : page.tables) {
    const TableSetting& setting = layout_.settings[static_cast<std::size_t>(placed.table)];
    const std::vector<std::string> headings = setting.Headings(placed.part);
    const std::vector<int> edges = setting.Edges(placed.part);
    const int headingLines = static_cast<int>(headings.size());
    for (int l = 0; l < headingLines; ++l)
      headingText.Draw(painter, QPointF(0, baseline(placed.line + l)), headings[l]);
    for (std::size_t r = 0; r < placed.rows; ++r)
      rowText.Draw(painter, QPointF(0, baseline(placed.line + headingLines + static_cast<int>(r))),
                   setting.Row(placed.part, placed.first + r));
    const double top = placed.line * line;
    const double headFoot = (placed.line + headingLines) * line;
    const double foot = headFoot + static_cast<double>(placed.rows) * line;
    // The frame reaches half a character beyond the outer columns, so the text stays inside the
    // outer lines.
    const double left = -0.5 * charWidth;
    const double right = (edges.back() + 0.5) * charWidth;
    painter.setPen(faint);
    // Faint rules every 5 rows: with 12 rows they fall under the 5th and the 10th row, and the
    // solid rule closes the foot.
    for (std::size_t r = kRowsBetweenRules; r < placed.rows; r += kRowsBetweenRules) {
      const double y = headFoot + static_cast<double>(r) * line;
      painter.drawLine(QPointF(left, y), QPointF(right, y));
    }
    painter.setPen(rule);
    for (const double y : {top, headFoot, foot})
      painter.drawLine(QPointF(left, y), QPointF(right, y));
    for (std::size_t e = 0; e < edges.size(); ++e) {
      // The last edge is drawn at right, closing the frame; every other edge lies half a character
      // left of its column.
      const double x = e + 1 == edges.size() ? right : (edges[e] - 0.5) * charWidth;
      painter.drawLine(QPointF(x, top), QPointF(x, foot));
    }
    painter.setPen(Qt::black);
  }

  for (const PlacedChart& placed : page.charts) {
    const ReportChart& chart = *placed.chart;
    const double h = placed.lines * line;
    // The chart keeps its aspect (height over width) and is centred: 20 lines (1720 units) at an
    // aspect of 0.5 make it 3440 wide, capped at the page width.
    const double w = std::min(width, h / chart.aspect);
    const QRectF target((width - w) / 2, placed.line * line, w, w * chart.aspect);
    switch (chart.kind) {
      case ReportChartKind::OperatingChart:
        PaintOperatingChart(painter, target, *chart.operatingChart);
        break;
      case ReportChartKind::HeadsChart:
        PaintHeadsChart(painter, target, *chart.headsChart);
        break;
      case ReportChartKind::DayPlan:
        PaintDayPlan(painter, target, *chart.dayResult, *chart.dayProfile);
        break;
    }
  }

  painter.setFont(Font(kSans, 8));
  painter.setPen(QColor(60, 60, 60));
  // The footer takes the page's last kFooterLines lines; the page number stands right and the
  // title left, both on its bottom edge.
  const QRectF footer(0, height - kFooterLines * line, width, kFooterLines * line);
  painter.drawText(footer, Qt::AlignRight | Qt::AlignBottom,
                   Text(PageNumberText(index + 1, Pages())));
  painter.drawText(footer, Qt::AlignLeft | Qt::AlignBottom, Text(title_));
  painter.restore();
}

int WriteReportPdf(const Report& report, const std::string& fileName, Progress& progress) {
  const std::string fullName =
      QFileInfo(QString::fromStdString(fileName)).absoluteFilePath().toStdString();
  QSaveFile file(QString::fromStdString(fileName));
  if (!file.open(QIODevice::WriteOnly))
    throw CannotCreateFile(fullName, file.errorString().toStdString());
  int pageCount = 0;
  {
    const ProgressScope scope(progress, kReportProgressTitle);
    QPdfWriter writer(&file);
    // At 720 dpi one device pixel is a tenth of a point, so the painter's scale is 1.
    writer.setResolution(kPdfResolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                     QPageLayout::Millimeter));
    writer.setTitle(Text(report.title));
    writer.setCreator(QStringLiteral("hydroload"));
    // An error or "Отмена" leaves the file uncommitted: QSaveFile drops it.
    const ReportPainter pages(report, writer, progress);
    pageCount = pages.Pages();
    QPainter painter;
    // Fails when the writer cannot start drawing on the file.
    if (!painter.begin(&writer)) throw CannotCreateFile(fullName, "PDF не создаётся");
    try {
      pages.PaintAll(painter, writer, progress);
    } catch (...) {
      // The painter is ended on this path too, before cancelWriting drops the temporary file and
      // the error goes on.
      painter.end();
      file.cancelWriting();
      throw;
    }
    painter.end();
  }
  // Only commit replaces the named file; when it fails, the old file stays as it was.
  if (!file.commit()) throw CannotCreateFile(fullName, file.errorString().toStdString());
  return pageCount;
}

}  // namespace hydro
