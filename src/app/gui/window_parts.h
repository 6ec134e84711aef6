#pragma once

#include <QFont>
#include <QMargins>
#include <QRect>
#include <QString>
#include <functional>

class QChartView;
class QCheckBox;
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

// Sets a check box's caption, broken into lines at blanks so that each line
// fits beside the box where it can.
void SetWrappedCaption(QCheckBox& box, const QString& caption);

// Two chart views one above the other (heights 3 : 2) on a new widget.
QWidget* PlotPair(QWidget* parent, QChartView*& upper, QChartView*& lower);

}  // namespace hydro
