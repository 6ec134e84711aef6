/*
 * Shows a heads chart as an image drawn at the widget's own size and kept until it is stale: Show
 * swaps the chart and drops the image, Picture redraws it lazily on the next paint when the size
 * differs, and paintEvent draws it or a centred caption saying no chart is built.
 */
#include "app/gui/heads_chart_view.h"

#include <QPainter>

#include "app/heads_chart_command.h"
#include "charts/gui/heads_chart_picture.h"

namespace hydro {

HeadsChartView::HeadsChartView(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
}

void HeadsChartView::Show(const HeadsChart* chart, std::uint64_t builds) {
  // The same pointer with the same build count means nothing new was built, so the cached picture
  // stays.
  if (chart == chart_ && builds == builds_) return;
  chart_ = chart;
  builds_ = builds;
  picture_ = {};
  update();
}

const QImage& HeadsChartView::Picture() {
  if (!chart_) {
    picture_ = {};
  } else if (picture_.size() != size() && !size().isEmpty()) {
    // Drawn at the view's own size: the texts keep their size, the plot
    // takes the room.
    picture_ = HeadsChartImage(*chart_, size());
  }
  return picture_;
}

void HeadsChartView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (const QImage& picture = Picture(); !picture.isNull()) {
    painter.drawImage(0, 0, picture);
    return;
  }
  painter.drawText(rect(), Qt::AlignCenter,
                   QString::fromUtf8(kHeadsChartTitle) + QStringLiteral(" не построена"));
}

}  // namespace hydro
