#pragma once

#include <QFont>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <string>

class QChartView;
class QCheckBox;
class QLabel;
class QFrame;
class QGroupBox;
class QWidget;

namespace hydro {

// The windows' typeface: "Courier New", bold, `pixels` high.
QFont CourierNew(int pixels);

// A panel with a lowered inner bevel.
QFrame* LoweredPanel(QWidget* parent, const char* name);

// A captioned group at its place in the parent.
QGroupBox* Group(QWidget* parent, const char* name, const char* caption, QRect place);

// Keeps a child where `place` puts it within its parent's rectangle, now and
// whenever the parent is resized (a page gets its size when first shown).
void KeepPlaced(QWidget* child, std::function<QRect(const QRect& parent)> place);
// The child fills its parent, less the margins.
void KeepFilling(QWidget* child, QMargins margins = {});

// The main window's starting size: every control's designed place is at it.
inline constexpr QSize kDesignedWindow{1288, 647};

// The shares of the room a window gained past kDesignedWindow by which a
// control moves (right, down) and grows (wider, higher).
struct Growth {
  double right = 0;
  double down = 0;
  double wider = 0;
  double higher = 0;
};
// Keeps a child at its designed place, moved and grown by those shares of the
// room its window has gained; at the starting size it stands as designed.
void KeepGrowing(QWidget* child, QRect designed, Growth growth);

// Sets a check box's caption, broken into lines at blanks so that each line
// fits beside the box where it can.
void SetWrappedCaption(QCheckBox& box, const QString& caption);

// The mark of a view out of date: a label in dark red on a pale ground, shown
// over its view while it holds a text (ShowStaleMark), hidden otherwise.
QLabel* NewStaleMark(QWidget* parent, const char* name);
void ShowStaleMark(QLabel& mark, const std::string& text);
// Two chart views one above the other (heights 3 : 2) on a new widget.
QWidget* PlotPair(QWidget* parent, QChartView*& upper, QChartView*& lower);

}  // namespace hydro
