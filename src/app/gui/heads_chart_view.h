#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>

#include "compute/chart/heads_chart.h"

namespace hydro {

// The operating chart over heads on its page: the saved picture's drawing
// (HeadsChartImage) made at the view's size, made again when the view is
// resized or another chart is built.
class HeadsChartView : public QWidget {
  Q_OBJECT
 public:
  explicit HeadsChartView(QWidget* parent = nullptr);
  // The chart to show, none when null; `builds` changes with each chart built.
  void Show(const HeadsChart* chart, std::uint64_t builds);
  bool HasChart() const { return chart_ != nullptr; }
  // The picture at the view's present size; null without a chart.
  const QImage& Picture();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const HeadsChart* chart_ = nullptr;
  std::uint64_t builds_ = ~std::uint64_t{0};
  QImage picture_;
};

}  // namespace hydro
