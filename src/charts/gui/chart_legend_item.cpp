/*
 * Lays out and paints a legend as a grid of equal cells. Layout measures the model's entries in
 * the item's font and fixes the entries, column count, cell size and rectangle. paint then draws
 * only from those fields, so Layout has to run again whenever the chart, its width or the font
 * changes.
 */
#include "charts/gui/chart_legend_item.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace hydro {
namespace {

constexpr qreal kSymbolWidth = 20;
constexpr qreal kPadding = 5;  // inside a cell, around symbol and text

}  // namespace

ChartLegendItem::ChartLegendItem(QFont font) : font_(std::move(font)) {}

qreal ChartLegendItem::Layout(const Chart& chart, qreal chartWidth, qreal maxHeight) {
  // Called before the bounding rectangle changes, as QGraphicsItem requires of geometry changes.
  prepareGeometryChange();
  entries_.clear();
  const QFontMetricsF metrics(font_);
  // A cell is the font's line height, rounded up to a whole pixel, plus padding above and below.
  cellHeight_ = std::ceil(metrics.height()) + 2 * kPadding;
  const qreal available = chartWidth - 2 * kPadding;
  // At least one row, even when maxHeight is smaller than one cell.
  const int maxRows = std::max(1, static_cast<int>(maxHeight / cellHeight_));
  // The narrowest cell that could exist holds a single digit, and it bounds how many columns could
  // ever fit; for example, 600 pixels available and a 50-pixel narrowest cell allow 12 columns.
  const qreal narrowest = kSymbolWidth + 3 * kPadding + metrics.horizontalAdvance(QChar('0'));
  const int maxColumns = std::max(1, static_cast<int>(available / narrowest));

  // Ask the model for no more entries than could ever show.
  const auto modelEntries =
      chart.LegendEntries(static_cast<std::size_t>(maxColumns) * static_cast<std::size_t>(maxRows));
  if (modelEntries.empty()) {
    rect_ = QRectF();
    return 0;
  }
  qreal widest = 0;
  for (const LegendEntry& e : modelEntries) {
    Entry entry{QString::fromStdString(e.text), QColor(e.color.r, e.color.g, e.color.b)};
    widest = std::max(widest, metrics.horizontalAdvance(entry.text));
    entries_.push_back(std::move(entry));
  }
  // Left padding, symbol, padding, widest text and right padding, which matches the offsets paint
  // uses. It is rounded up so that cells fall on whole pixels.
  cellWidth_ = std::ceil(kSymbolWidth + 3 * kPadding + widest);
  const int count = static_cast<int>(entries_.size());
  // The clamp gives one column even when a text is wider than the legend, and never more columns
  // than entries. For example, 7 entries with room for 3 columns need 3 rows, unless maxRows is
  // smaller.
  columns_ = std::clamp(static_cast<int>(available / cellWidth_), 1, count);
  const int rows = std::min(maxRows, (count + columns_ - 1) / columns_);
  // Entries past rows × columns are dropped, so ShownEntries counts only what is drawn.
  entries_.resize(static_cast<std::size_t>(std::min(count, rows * columns_)));
  const qreal width = std::min(available, columns_ * cellWidth_);
  rect_ = QRectF(0, 0, width, rows * cellHeight_);
  return rect_.height();
}

QRectF ChartLegendItem::boundingRect() const {
  // One pixel larger each way, so the 1-pixel frame drawn on the rectangle's edge stays inside the
  // repaint area.
  return rect_.adjusted(-1, -1, 1, 1);
}

void ChartLegendItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  if (entries_.empty()) return;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(QPen(Qt::black, 1));
  painter->setBrush(Qt::white);
  painter->drawRect(rect_);
  painter->setFont(font_);
  const int count = static_cast<int>(entries_.size());
  // Recomputed from the entries kept, which may fill fewer rows than maxRows allowed.
  const int rows = (count + columns_ - 1) / columns_;
  for (int i = 0; i < count; ++i) {
    const int row = i / columns_;
    const int col = i % columns_;
    const QRectF cell(rect_.left() + col * cellWidth_, rect_.top() + row * cellHeight_, cellWidth_,
                      cellHeight_);
    const qreal midY = cell.center().y();
    painter->setPen(QPen(entries_[i].color, 2));
    painter->drawLine(QPointF(cell.left() + kPadding, midY),
                      QPointF(cell.left() + kPadding + kSymbolWidth, midY));
    painter->setPen(Qt::black);
    painter->drawText(cell.adjusted(2 * kPadding + kSymbolWidth, 0, -kPadding, 0),
                      Qt::AlignLeft | Qt::AlignVCenter, entries_[i].text);
  }
  // Dividing lines between the entries.
  painter->setPen(QPen(Qt::black, 1));
  for (int col = 1; col < std::min(columns_, count); ++col) {
    const qreal x = rect_.left() + col * cellWidth_;
    painter->drawLine(QPointF(x, rect_.top()), QPointF(x, rect_.bottom()));
  }
  for (int row = 1; row < rows; ++row) {
    const qreal y = rect_.top() + row * cellHeight_;
    painter->drawLine(QPointF(rect_.left(), y), QPointF(rect_.right(), y));
  }
  painter->restore();
}

}  // namespace hydro
