#pragma once

#include <QFont>
#include <QString>
#include <string>
#include <vector>

#include "charts/series.h"

class QAbstractSeries;
class QImage;
class QChart;
class QGraphicsScene;
class QLineSeries;
class QPainter;
class QRectF;
class QValueAxis;

namespace hydro {

// The parts the pictures of the operating chart (at one head and over heads)
// and of the day plan share.
QFont PictureFont(int pixels, bool bold = false);
// A titled value axis over exactly least ... greatest (one wide where they
// meet), in the pictures' fonts; its ticks are the caller's.
QValueAxis* PictureAxisOver(const QString& title, double least, double greatest);
// A value axis over least ... greatest with nice numbers near `ticks` ticks.
QValueAxis* PictureAxis(const QString& title, double least, double greatest, int ticks = 9);
// The label format of ticks `step` apart: plain digits (never "2.5e+07"), as
// many decimals as the step needs.
QString PlainLabelFormat(double step);
// The axis's ends moved out to nice numbers near `ticks` ticks, plainly labelled.
void NiceTicks(QValueAxis& axis, int ticks);
// The picture's fonts made smaller for a page of the window: titles, axes
// and legend; fewer ticks on the vertical axes of fixed ticks, so that their
// labels keep their digits in a low plot. Without `bottomTitle` the bottom
// axis's title is hidden (a plot under another that shows it).
void ScreenFonts(QChart& plot, bool bottomTitle = true);
void AttachSeries(QChart& chart, QAbstractSeries* series, QValueAxis* x, QValueAxis* y);
QLineSeries* LineOf(const std::vector<ChartPoint>& points);

// The format a picture's name asks for ("PNG", "JPEG", "BMP"); a name that
// asks for SVG throws EFCreateError, before anything is drawn.
const char* PictureFileFormat(const std::string& fileName);
// Writes a drawn picture under the name, replacing a file there only once the
// whole picture is written. Throws EFCreateError naming the file.
void StorePicture(const QImage& picture, const char* format, const std::string& fileName);

// Draws the scene's rectangle (0, 0, width, height) into `target` of the
// painter, antialiased: on a picture as pixels, on a page of a PDF file or a
// printer as lines, areas and text.
void PaintScene(QPainter& painter, QGraphicsScene& scene, const QRectF& target, int width,
                int height);

// Renders the scene's rectangle (0, 0, width, height) on white and writes it
// as PNG, or JPEG or BMP when the name ends so; an existing file is replaced
// whole or not at all. Throws EFCreateError naming the file when it cannot be
// written, and for a name that asks for a format the picture is not made in.
void SaveScenePicture(QGraphicsScene& scene, int width, int height, const std::string& fileName);
// Two plots laid out on a scene one above the other, the upper taking
// `upperPart` of the height; the scene takes both.
void LayOutPlots(QGraphicsScene& scene, QChart* upper, QChart* lower, double upperPart, int width,
                 int height);
// The same two plots as SaveScenePicture writes them; takes both.
void SavePlotsPicture(QChart* upper, QChart* lower, double upperPart, int width, int height,
                      const std::string& fileName);

}  // namespace hydro
