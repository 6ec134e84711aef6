#pragma once

#include <QFont>
#include <QGraphicsItem>
#include <QRectF>
#include <QString>
#include <vector>

#include "charts/chart.h"

namespace hydro {

// The legend below the plot: entries side by side in rows, a short line in the
// entry's colour before its text, dividing lines between the entries. The
// chart's own legend cannot list the points of a single series, so the legend
// is drawn here from the model's entries.
class ChartLegendItem : public QGraphicsItem {
 public:
  explicit ChartLegendItem(QFont font);

  // Lays the entries out for a chart of the given width; the legend takes at
  // most maxHeight pixels, entries that do not fit are left out. Returns the
  // height taken (0 with no entry).
  qreal Layout(const Chart& chart, qreal chartWidth, qreal maxHeight);

  int ShownEntries() const { return static_cast<int>(entries_.size()); }

  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  struct Entry {
    QString text;
    QColor color;
  };
  QFont font_;
  std::vector<Entry> entries_;
  int columns_ = 1;
  qreal cellWidth_ = 0;
  qreal cellHeight_ = 0;
  QRectF rect_;
};

}  // namespace hydro
