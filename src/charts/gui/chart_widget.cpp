#include "charts/gui/chart_widget.h"

#include <QChart>
#include <QCoreApplication>
#include <QFont>
#include <QGraphicsLayout>
#include <QLocale>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

#include "charts/gui/chart_legend_item.h"
#include "charts/gui/picture_parts.h"
#include "charts/screen_thinning.h"

namespace hydro {
namespace {

constexpr int kEdge = 6;              // space between the panel's bevel and its contents
constexpr qreal kLegendShare = 0.35;  // of the chart's height, at most
constexpr int kLabelPixels = 12;

// The look's typeface at that size.
QFont Sized(const QFont& typeface, int pixels) {
  QFont font(typeface);
  font.setPixelSize(pixels);
  return font;
}

QColor ToQColor(Rgb c) {
  return QColor(c.r, c.g, c.b);
}

// A tick step of 1, 2 or 5 times a power of ten giving about `target` steps.
double NiceStep(double span, int target) {
  const double raw = span / target;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0})
    if (m * power >= raw) return m * power;
  return 10 * power;
}

// The range an axis shows: its ends, or one unit either way of an axis of no
// length (one point, or none).
std::pair<double, double> ShownRange(const ChartAxis& axis) {
  if (axis.Maximum() > axis.Minimum()) return {axis.Minimum(), axis.Maximum()};
  // Also ends crossed by a manual end below an automatic one.
  return {std::min(axis.Minimum(), axis.Maximum()) - 1,
          std::max(axis.Minimum(), axis.Maximum()) + 1};
}

void SetRange(QValueAxis* axis, std::pair<double, double> range, int targetSteps) {
  const auto [minimum, maximum] = range;
  const double step = NiceStep(maximum - minimum, targetSteps);
  // The axis makes a label for every step of the range it holds at each call:
  // change the step and the range in the order that never asks for a flood of
  // labels (the old step over the new range, or the new step over the old).
  if (step >= axis->tickInterval()) {
    axis->setTickInterval(step);
    axis->setRange(minimum, maximum);
  } else {
    axis->setRange(minimum, maximum);
    axis->setTickInterval(step);
  }
  axis->setTickAnchor(std::floor(minimum / step) * step);
  axis->setLabelFormat(PlainLabelFormat(step));
}

}  // namespace

ChartWidget::ChartWidget(Chart& model, ChartLook look, QWidget* parent)
    : QChartView(parent), model_(model), look_(look) {
  SetUp();
  model_.SetView(this);
  Sync();
}

ChartWidget::ChartWidget(Chart& model, ChartLook look, Twin)
    : QChartView(static_cast<QWidget*>(nullptr)), model_(model), look_(look), listening_(false) {
  SetUp();
}

ChartWidget::~ChartWidget() {
  if (listening_) model_.SetView(nullptr);
}

void ChartWidget::SetUp() {
  setFrameShape(QFrame::NoFrame);
  setRenderHint(QPainter::Antialiasing, true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  QChart* c = chart();
  c->setTheme(QChart::ChartThemeLight);
  c->setAnimationOptions(QChart::NoAnimation);
  c->setBackgroundRoundness(0);
  c->setBackgroundBrush(ToQColor(Chart::kPanelColor));
  c->setBackgroundPen(Qt::NoPen);
  c->setDropShadowEnabled(false);
  c->setPlotAreaBackgroundVisible(false);
  c->layout()->setContentsMargins(0, 0, 0, 0);
  c->setLocalizeNumbers(true);
  QLocale locale(QLocale::Russian, QLocale::Russia);  // the decimal comma
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  c->setLocale(locale);
  c->legend()->setVisible(false);

  c->setTitle(QString::fromStdString(model_.Titles().chart));
  c->setTitleFont(Sized(look_.font, 19));
  c->setTitleBrush(QColor(Qt::blue));

  axisX_ = new QValueAxis(this);
  axisY_ = new QValueAxis(this);
  for (auto [axis, title] : {std::pair{axisX_, &model_.Titles().bottomAxis},
                             std::pair{axisY_, &model_.Titles().leftAxis}}) {
    axis->setTitleText(QString::fromStdString(*title));
    axis->setTitleFont(Sized(look_.font, 16));
    axis->setTitleBrush(QColor(Qt::black));
    QFont labels = Sized(look_.font, kLabelPixels);
    labels.setBold(false);
    axis->setLabelsFont(labels);
    axis->setLabelsColor(Qt::black);
    axis->setLinePenColor(Qt::black);
    axis->setGridLineColor(QColor(128, 128, 128));
    axis->setRange(0, 1);
    axis->setTickInterval(0.5);
    axis->setTickType(QValueAxis::TicksDynamic);
  }
  axisX_->setGridLineVisible(false);
  if (look_.gridBetweenLabels) {
    axisY_->setGridLineVisible(false);
    axisY_->setMinorTickCount(1);
    axisY_->setMinorGridLineVisible(true);
    axisY_->setMinorGridLineColor(QColor(128, 128, 128));
  }
  c->addAxis(axisX_, Qt::AlignBottom);
  c->addAxis(axisY_, Qt::AlignLeft);

  connect(c, &QChart::plotAreaChanged, this, [this] { PlaceBands(); });

  legend_ = new ChartLegendItem(Sized(look_.font, look_.legendFontPixels));
  legend_->setZValue(100);
  scene()->addItem(legend_);
}

void ChartWidget::ChartChanged() {
  if (syncPending_) return;
  syncPending_ = true;
  QTimer::singleShot(0, this, [this] {
    if (syncPending_) Sync();
  });
}

void ChartWidget::ChartRepaint() {
  Sync();
}

void ChartWidget::Sync() {
  syncPending_ = false;
  const auto state = std::make_pair(model_.Revision(), viewport()->size());
  if (synced_ && *synced_ == state) return;
  synced_ = state;
  model_.FitAxisEnds();
  SyncSeries();
  SyncAxes();
  SyncLegend();
  SyncBands();
  viewport()->update();
}

void ChartWidget::SyncSeries() {
  QChart* c = chart();
  const int count = model_.SeriesCount();
  while (static_cast<int>(lines_.size()) > count) {
    c->removeSeries(lines_.back());
    delete lines_.back();
    lines_.pop_back();
  }
  while (static_cast<int>(lines_.size()) < count) {
    auto* line = new QLineSeries();
    c->addSeries(line);
    line->attachAxis(axisX_);
    line->attachAxis(axisY_);
    lines_.push_back(line);
  }
  // Tens of thousands of points a series draw too slowly; each pixel column
  // keeps the points that make its picture.
  const auto [xMin, xMax] = ShownRange(model_.BottomAxis());
  const int columns = std::max(1, viewport()->width());
  QList<QPointF> points;
  for (int i = 0; i < count; ++i) {
    const Series& s = model_.SeriesAt(i);
    QLineSeries* line = lines_[static_cast<std::size_t>(i)];
    line->setName(QString::fromStdString(s.Title()));
    QPen pen(ToQColor(s.SeriesColor().value_or(colors::kBlack)));
    pen.setWidth(s.LineWidth());
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    line->setPen(pen);
    points.clear();
    const std::vector<ChartPoint> shown = ThinForScreen(s.Points(), xMin, xMax, columns);
    points.reserve(static_cast<qsizetype>(shown.size()));
    for (const ChartPoint& p : shown) points.append(QPointF(p.x, p.y));
    line->replace(points);
  }
}

void ChartWidget::SyncBands() {
  const std::vector<ChartBand>& model = model_.Bands();
  while (bands_.size() > model.size()) {
    delete bands_.back();
    bands_.pop_back();
  }
  while (bands_.size() < model.size()) {
    // Above the plot's shades, below the grid, the axes and the lines.
    auto* item = new QGraphicsRectItem(chart());
    item->setZValue(1.5);
    bands_.push_back(item);
  }
  for (std::size_t i = 0; i < model.size(); ++i) {
    const ChartBand& band = model[i];
    QColor fill = ToQColor(band.color);
    fill.setAlpha(band.hatched ? 150 : 48);
    QColor edge = ToQColor(band.color);
    edge.setAlpha(170);
    bands_[i]->setBrush(band.hatched ? QBrush(fill, Qt::BDiagPattern) : QBrush(fill));
    bands_[i]->setPen(QPen(edge, 1, Qt::DashLine));
  }
  PlaceBands();
}

void ChartWidget::PlaceBands() {
  const QRectF plot = chart()->plotArea();
  const double minimum = axisX_->min();
  const double maximum = axisX_->max();
  const std::vector<ChartBand>& model = model_.Bands();
  for (std::size_t i = 0; i < bands_.size() && i < model.size(); ++i) {
    const double from = std::max(model[i].from, minimum);
    const double to = std::min(model[i].to, maximum);
    const bool shown = maximum > minimum && from < to && plot.width() > 0;
    bands_[i]->setVisible(shown);
    if (!shown) continue;
    const double scale = plot.width() / (maximum - minimum);
    bands_[i]->setRect(QRectF(plot.left() + (from - minimum) * scale, plot.top(),
                              (to - from) * scale, plot.height()));
  }
}

void ChartWidget::SyncAxes() {
  const ChartAxis& bottom = model_.BottomAxis();
  const ChartAxis& left = model_.LeftAxis();
  SetRange(axisX_, ShownRange(bottom), 10);
  SetRange(axisY_, ShownRange(left), 8);
}

void ChartWidget::SyncLegend() {
  const QSizeF size = viewport()->size();
  const qreal height =
      legend_->Layout(model_, size.width() - 2 * kEdge, size.height() * kLegendShare);
  const qreal width = legend_->boundingRect().width() - 2;
  legend_->setPos((size.width() - width) / 2, size.height() - kEdge - height);
  const int below = static_cast<int>(std::ceil(height)) + (height > 0 ? kEdge : 0);
  chart()->setMargins(QMargins(kEdge, kEdge, kEdge + 8, kEdge + below));
}

void ChartWidget::resizeEvent(QResizeEvent* event) {
  QChartView::resizeEvent(event);
  Sync();
}

void ChartWidget::drawForeground(QPainter* painter, const QRectF& rect) {
  QChartView::drawForeground(painter, rect);
  // The panel's lowered bevel, one pixel inside its edge.
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  const QRect r = viewport()->rect().adjusted(0, 0, -1, -1);
  painter->setPen(QColor(128, 128, 128));
  painter->drawLine(r.topLeft(), r.topRight());
  painter->drawLine(r.topLeft(), r.bottomLeft());
  painter->setPen(Qt::white);
  painter->drawLine(r.bottomLeft(), r.bottomRight());
  painter->drawLine(r.topRight(), r.bottomRight());
  painter->restore();
}

QImage ChartWidget::Picture() {
  const QSize size = this->size();
  QImage image(size, QImage::Format_ARGB32);
  image.fill(Qt::white);
  if (isVisible()) {
    Sync();
    QCoreApplication::sendPostedEvents();
    QPainter painter(&image);
    render(&painter);
    return image;
  }
  // A chart that is not showing (its page is not the active one) is drawn by a
  // twin of the same size and look, shown off the screen.
  ChartWidget twin(model_, look_, Twin{});
  twin.setAttribute(Qt::WA_DontShowOnScreen);
  twin.resize(size);
  twin.show();
  twin.Sync();
  // The chart lays out its axes in posted events.
  QCoreApplication::sendPostedEvents();
  QPainter painter(&image);
  twin.render(&painter);
  return image;
}

}  // namespace hydro
