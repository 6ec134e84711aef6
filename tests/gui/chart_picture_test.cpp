/*
 * Tests SaveChartBitmap and ChartWidget::Picture. The saved file's format must follow the
 * extension, which is checked by the file's leading bytes and by reading it back. An empty chart
 * must still be pictured, and an existing file must be replaced. A shown and a hidden widget must
 * render alike, a file that cannot be created must raise EFCreateError, and a failed write must
 * leave the old file untouched. Helpers build series, read file heads and count pixels of a
 * colour, either exactly or within a tolerance for lossy JPEG.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <string>

#include "charts/characteristic_family.h"
#include "charts/chart.h"
#include "charts/gui/chart_bitmap.h"
#include "charts/gui/chart_widget.h"
#include "tables/errors.h"

namespace hydro {
namespace {

// Builds a titled series with line width 2 from the given points.
std::unique_ptr<Series> Line(std::initializer_list<ChartPoint> points, const char* title) {
  auto s = std::make_unique<Series>();
  for (const ChartPoint& p : points) s->AddXY(p.x, p.y);
  s->SetTitle(title);
  s->SetLineWidth(2);
  return s;
}

// Returns an empty array if the file cannot be opened, so the callers' size checks fail instead of
// reading garbage.
QByteArray Head(const QString& path, int bytes) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.read(bytes);
}

// Exact match only, so it suits lossless formats.
int CountPixels(const QImage& image, QColor color) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == color) ++n;
  return n;
}

// Each test gets a fresh temporary directory, removed when the fixture is destroyed, and a chart
// titled for the flow family.
struct ChartPicture : ::testing::Test {
  QTemporaryDir dir;
  Chart chart{FamilyTitles(Family::Flow)};

  QString PathOf(const char* name) { return dir.filePath(QString::fromUtf8(name)); }
};

// Near a colour, for pictures stored with loss (JPEG).
int CountNear(const QImage& image, QColor color, int tolerance) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Each channel must lie within the tolerance on its own; a pixel off by more in any one
      // channel is not counted.
      if (std::abs(c.red() - color.red()) <= tolerance &&
          std::abs(c.green() - color.green()) <= tolerance &&
          std::abs(c.blue() - color.blue()) <= tolerance)
        ++n;
    }
  return n;
}

TEST_F(ChartPicture, TheFormatIsTheOneTheExtensionNames) {
  chart.Attach(Line({{10, 5}, {20, 9}, {30, 14}}, "Агрегат_1"));
  chart.Attach(Line({{20, 10}, {40, 18}, {60, 28}}, "Агрегат_2"));
  chart.Repaint();
  struct Case {
    QSize size;
    const char* name;
    QByteArray firstBytes;
    const char* format;
  };
  // The expected heads are the standard signatures: FF D8 FF for JPEG, "BM" for BMP and the 8-byte
  // PNG signature. The ".JPEG" name checks that the extension is matched case-insensitively.
  const Case cases[] = {
      {{638, 539}, "main_1.jpg", QByteArray("\xFF\xD8\xFF", 3), "JPEG"},
      {{638, 539}, "main_2.JPEG", QByteArray("\xFF\xD8\xFF", 3), "JPEG"},
      {{987, 654}, "window.bmp", QByteArray("BM"), "BMP"},
      {{987, 654}, "window.png", QByteArray("\x89PNG\r\n\x1A\n", 8), "PNG"},
  };
  for (const Case& c : cases) {
    ChartWidget widget(chart, ChartLook{});
    widget.resize(c.size);
    const QString path = PathOf(c.name);
    SaveChartBitmap(widget, path.toStdString());
    const QByteArray head = Head(path, 30);
    ASSERT_EQ(head.size(), 30) << c.name;
    EXPECT_EQ(head.left(c.firstBytes.size()), c.firstBytes) << c.name;
    // In a BMP header, byte 28 holds the bits per pixel; 24 means true colour with no palette.
    if (QByteArray(c.format) == "BMP") EXPECT_EQ(head[28], 24) << c.name;  // no colour table
    QImage read;
    ASSERT_TRUE(read.load(path, c.format)) << c.name;
    EXPECT_EQ(read.size(), c.size) << c.name;
    // The series colours are drawn, the panel is silver.
    // JPEG keeps colour at half resolution: thin red lines come out pinkish.
    const int tolerance = QByteArray(c.format) == "JPEG" ? 100 : 0;
    EXPECT_GT(CountNear(read, QColor(255, 0, 0), tolerance), 20) << c.name;
    EXPECT_GT(CountNear(read, QColor(0, 128, 0), tolerance), 20) << c.name;
    // A single pixel at half the width and a third of the height must be silver. Its tolerance is
    // 12 for JPEG and 0 otherwise.
    EXPECT_EQ(CountNear(read.copy(c.size.width() / 2, c.size.height() / 3, 1, 1),
                        QColor(192, 192, 192), tolerance / 8),
              1)
        << c.name;
  }
}

TEST_F(ChartPicture, AnEmptyChartIsPicturedAndAnExistingFileReplaced) {
  ChartWidget widget(chart, ChartLook{});
  widget.resize(638, 539);
  const QString path = PathOf("empty.bmp");
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // A 2,000,000-byte file sits in place beforehand; the smaller size checked below shows it was
    // replaced rather than written over in place.
    old.write(QByteArray(2000000, 'x'));
  }
  SaveChartBitmap(widget, path.toStdString());
  QImage read;
  ASSERT_TRUE(read.load(path, "BMP"));
  EXPECT_EQ(read.size(), QSize(638, 539));
  EXPECT_LT(QFile(path).size(), 2000000);
  EXPECT_EQ(read.pixelColor(319, 200), QColor(192, 192, 192));
  // With no series attached, no red pixel may appear.
  EXPECT_EQ(CountPixels(read, QColor(255, 0, 0)), 0);
}

TEST_F(ChartPicture, AShownAndAHiddenWidgetGiveTheSamePicture) {
  chart.Attach(Line({{0, 1}, {5, 3}}, "Агрегат_1"));
  ChartWidget shown(chart, ChartLook{});
  // This attribute lets show() run without putting a window on screen.
  shown.setAttribute(Qt::WA_DontShowOnScreen);
  shown.resize(638, 539);
  shown.show();
  const QImage a = shown.Picture();
  shown.hide();
  const QImage b = shown.Picture();
  EXPECT_EQ(a.size(), QSize(638, 539));
  // QImage equality compares size, format and pixels.
  EXPECT_TRUE(a == b);
}

TEST_F(ChartPicture, AFileThatCannotBeCreatedRaisesTheFileCreationError) {
  ChartWidget widget(chart, ChartLook{});
  widget.resize(200, 100);
  // The folder does not exist, so the file cannot be created.
  const QString path = PathOf("no such folder/pic.bmp");
  try {
    SaveChartBitmap(widget, path.toStdString());
    ADD_FAILURE() << "written into a missing folder";
  } catch (const EFCreateError& e) {
    // The message quotes the path and appends the system's error text.
    EXPECT_EQ(std::string(e.what()),
              "Cannot create file \"" + path.toStdString() + "\". No such file or directory");
  }
  EXPECT_FALSE(QFile::exists(path));
}

// Written beside the file and renamed over it: a picture that cannot be
// written leaves the file that was there whole.
TEST_F(ChartPicture, AFailedPictureLeavesTheOldFileWhole) {
  const QString path = PathOf("kept.png");
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("a colleague's picture");
  }
  ChartWidget widget(chart, ChartLook{});
  // A zero-sized widget gives an empty picture, which the image writer refuses to save.
  widget.resize(0, 0);  // nothing to draw: the image writer refuses
  EXPECT_THROW(SaveChartBitmap(widget, path.toStdString()), EFCreateError);
  EXPECT_EQ(Head(path, 100), QByteArray("a colleague's picture"));
  // Only kept.png remains, so the side file written for the rename was removed after the failure.
  EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files),
            QStringList{QStringLiteral("kept.png")});
}

}  // namespace
}  // namespace hydro
