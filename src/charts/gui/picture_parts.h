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
void AttachSeries(QChart& chart, QAbstractSeries* series, QValueAxis* x, QValueAxis* y);
QLineSeries* LineOf(const std::vector<ChartPoint>& points);

// The format a picture's name asks for ("PNG", "JPEG", "BMP"); a name that
// asks for SVG throws EFCreateError, before anything is drawn.
const char* PictureFileFormat(const std::string& fileName);
// Writes a drawn picture under the name, replacing a file there only once the
// whole picture is written. Throws EFCreateError naming the file.
void StorePicture(const QImage& picture, const char* format, const std::string& fileName);

// Renders the scene's rectangle (0, 0, width, height) on white and writes it
// as PNG, or JPEG or BMP when the name ends so; an existing file is replaced
// whole or not at all. Throws EFCreateError naming the file when it cannot be
// written, and for a name that asks for a format the picture is not made in.
void SaveScenePicture(QGraphicsScene& scene, int width, int height, const std::string& fileName);
// Two plots, one above the other (the upper taking `upperPart` of the
// height), as SaveScenePicture writes them; takes both.
void SavePlotsPicture(QChart* upper, QChart* lower, double upperPart, int width, int height,
                      const std::string& fileName);

}  // namespace hydro
