/*
 * Helpers that build the windows' common widgets and keep them placed. KeepPlaced attaches a
 * PlaceKeeper to a child. The keeper watches the parent's resize events and applies a placing
 * function again to the parent's new rectangle. KeepFilling and KeepGrowing supply such functions;
 * KeepGrowing measures the whole window against kDesignedWindow. The other helpers make the bold
 * typewriter font, panels, captioned groups, wrapped check-box captions, the stale mark and a pair
 * of stacked charts.
 */
#include "app/gui/window_parts.h"

#include <QChartView>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace hydro {
namespace {

// The keeper is a QObject child of the placed widget, so it is deleted with it; the widget must
// already have a parent widget.
class PlaceKeeper : public QObject {
 public:
  PlaceKeeper(QWidget* child, std::function<QRect(const QRect&)> place)
      : QObject(child), child_(child), place_(std::move(place)) {
    child->parentWidget()->installEventFilter(this);
    // Places the child at once, without waiting for the first resize.
    child->setGeometry(place_(child->parentWidget()->rect()));
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize)
      child_->setGeometry(place_(static_cast<QWidget*>(watched)->rect()));
    // Returning false lets the resize go on to the parent as usual.
    return false;
  }

 private:
  QWidget* child_;
  std::function<QRect(const QRect&)> place_;
};

}  // namespace

QFont CourierNew(int pixels) {
  QFont font(QStringLiteral("Courier New"));
  // The style hint lets Qt fall back to a monospaced face when this family is missing.
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(pixels);
  font.setBold(true);
  return font;
}

QFrame* LoweredPanel(QWidget* parent, const char* name) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  return panel;
}

QGroupBox* Group(QWidget* parent, const char* name, const char* caption, QRect place) {
  auto* box = new QGroupBox(QString::fromUtf8(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(place);
  return box;
}

void KeepPlaced(QWidget* child, std::function<QRect(const QRect& parent)> place) {
  new PlaceKeeper(child, std::move(place));
}

void KeepFilling(QWidget* child, QMargins margins) {
  KeepPlaced(child, [margins](const QRect& parent) { return parent.marginsRemoved(margins); });
}

void KeepGrowing(QWidget* child, QRect designed, Growth growth) {
  // The parent's rectangle is ignored: the window's size drives the place. For example, a window
  // 200 px wider than designed with right = 0.5 moves the control 100 px right.
  KeepPlaced(child, [child, designed, growth](const QRect&) {
    const QSize window = child->window()->size();
    // A window smaller than designed gives no negative room, so controls never shrink below their
    // designed place.
    const int dx = std::max(0, window.width() - kDesignedWindow.width());
    const int dy = std::max(0, window.height() - kDesignedWindow.height());
    // The cast truncates, so a share of 0.5 of 3 px gives 1 px.
    const auto part = [](int room, double share) { return static_cast<int>(room * share); };
    return QRect(designed.left() + part(dx, growth.right), designed.top() + part(dy, growth.down),
                 designed.width() + part(dx, growth.wider),
                 designed.height() + part(dy, growth.higher));
  });
}

void SetWrappedCaption(QCheckBox& box, const QString& caption) {
  const QStyle* style = box.style();
  // The text gets the box's width less the indicator and the gap beside it.
  const int width = box.width() - style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &box) -
                    style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &box);
  QStringList lines;
  // Greedy wrapping: each word joins the last line if the result fits, otherwise it starts a new
  // line, so a word wider than the space still gets a line of its own.
  for (const QString& word : caption.split(QLatin1Char(' '))) {
    const QString longer = lines.isEmpty() ? QString() : lines.back() + QLatin1Char(' ') + word;
    if (!lines.isEmpty() && box.fontMetrics().horizontalAdvance(longer) <= width) {
      lines.back() = longer;
    } else {
      lines << word;
    }
  }
  box.setText(lines.join(QLatin1Char('\n')));
}

QLabel* NewStaleMark(QWidget* parent, const char* name) {
  auto* mark = new QLabel(parent);
  mark->setObjectName(QString::fromLatin1(name));
  mark->setStyleSheet(QStringLiteral(
      "color: #a00000; background: #fff0c0; border: 1px solid #a00000; padding: 1px 4px;"));
  mark->setFont(CourierNew(13));
  mark->hide();
  return mark;
}

void ShowStaleMark(QLabel& mark, const std::string& text) {
  const QString shown = QString::fromStdString(text);
  // Setting the same text again is skipped.
  if (mark.text() != shown) mark.setText(shown);
  mark.setVisible(!text.empty());
  // Raising puts the mark above sibling widgets, so it stands over its view.
  if (!text.empty()) mark.raise();
}

QWidget* PlotPair(QWidget* parent, QChartView*& upper, QChartView*& lower) {
  auto* plots = new QWidget(parent);
  auto* layout = new QVBoxLayout(plots);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  upper = new QChartView(plots);
  lower = new QChartView(plots);
  for (QChartView* view : {upper, lower}) {
    view->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(view);
  }
  // The upper chart takes three parts of the height and the lower two.
  layout->setStretch(0, 3);
  layout->setStretch(1, 2);
  return plots;
}

}  // namespace hydro
