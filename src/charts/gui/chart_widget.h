#pragma once

#include <QChartView>
#include <QFont>
#include <QGraphicsRectItem>
#include <QImage>
#include <QLineSeries>
#include <QValueAxis>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "charts/chart.h"

namespace hydro {

class ChartLegendItem;

// How a chart looks beyond its model.
struct ChartLook {
  int legendFontPixels = 13;
  // Grid lines of the left axis centred between the labels instead of at them.
  bool gridBetweenLabels = false;
  // The typeface of every text of the chart; each text sets its own pixel size.
  QFont font;
};

// Shows a chart model. The model tells it of every change; the picture is
// brought up to date when the event loop comes round, or at once when the
// model repaints. Drawing computes the model's automatic axis ends, as the
// chart's drawing does.
class ChartWidget : public QChartView, private ChartView {
  Q_OBJECT
 public:
  ChartWidget(Chart& model, ChartLook look, QWidget* parent = nullptr);
  ~ChartWidget() override;

  Chart& model() { return model_; }
  const ChartLook& look() const { return look_; }

  // Brings the picture up to date with the model now.
  void Sync();
  // The chart as it shows at the widget's size, drawn onto white.
  QImage Picture();
  // The shaded bands, one a band of the model, hidden when out of the plot.
  const std::vector<QGraphicsRectItem*>& BandItems() const { return bands_; }

 protected:
  void drawForeground(QPainter* painter, const QRectF& rect) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // A twin that draws the same model without listening to it.
  struct Twin {};
  ChartWidget(Chart& model, ChartLook look, Twin);
  void SetUp();

  void ChartChanged() override;
  void ChartRepaint() override;

  void SyncSeries();
  void SyncAxes();
  void SyncLegend();
  void SyncBands();
  // Puts the bands where the plot and the bottom axis now are.
  void PlaceBands();

  Chart& model_;
  ChartLook look_;
  bool listening_ = true;
  bool syncPending_ = false;
  QValueAxis* axisX_ = nullptr;
  QValueAxis* axisY_ = nullptr;
  ChartLegendItem* legend_ = nullptr;
  std::vector<QLineSeries*> lines_;
  std::vector<QGraphicsRectItem*> bands_;
  // The model's revision and the size last drawn.
  std::optional<std::pair<std::uint64_t, QSize>> synced_;
};

}  // namespace hydro
