#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "charts/characteristic_family.h"
#include "charts/chart.h"
#include "charts/gui/chart_bitmap.h"
#include "charts/gui/chart_widget.h"
#include "tables/errors.h"

namespace hydro {
namespace {

std::unique_ptr<Series> Line(std::initializer_list<ChartPoint> points, const char* title) {
  auto s = std::make_unique<Series>();
  for (const ChartPoint& p : points) s->AddXY(p.x, p.y);
  s->SetTitle(title);
  s->SetLineWidth(2);
  return s;
}

QByteArray Head(const QString& path, int bytes) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.read(bytes);
}

int CountPixels(const QImage& image, QColor color) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == color) ++n;
  return n;
}

struct ChartPicture : ::testing::Test {
  QTemporaryDir dir;
  Chart chart{FamilyTitles(Family::Flow)};

  QString PathOf(const char* name) { return dir.filePath(QString::fromUtf8(name)); }
};

TEST_F(ChartPicture, BitmapOfTheWidgetSizeWhateverTheExtension) {
  chart.Attach(Line({{10, 5}, {20, 9}, {30, 14}}, "Агрегат_1"));
  chart.Attach(Line({{20, 10}, {40, 18}, {60, 28}}, "Агрегат_2"));
  chart.Repaint();
  struct Case {
    QSize size;
    const char* name;
  };
  for (const Case& c : {Case{{638, 539}, "main_1.jpg"}, Case{{987, 654}, "window.bmp"}}) {
    ChartWidget widget(chart, ChartLook{});
    widget.resize(c.size);
    const QString path = PathOf(c.name);
    SaveChartBitmap(widget, path.toStdString());
    const QByteArray head = Head(path, 30);
    ASSERT_EQ(head.size(), 30) << c.name;
    EXPECT_EQ(head.left(2), QByteArray("BM")) << c.name;
    EXPECT_EQ(head[28], 24) << c.name;  // bits a pixel, no colour table
    QImage read;
    ASSERT_TRUE(read.load(path, "BMP")) << c.name;
    EXPECT_EQ(read.size(), c.size) << c.name;
    // The series colours are drawn, the panel is silver.
    EXPECT_GT(CountPixels(read, QColor(255, 0, 0)), 20) << c.name;
    EXPECT_GT(CountPixels(read, QColor(0, 128, 0)), 20) << c.name;
    EXPECT_EQ(read.pixelColor(c.size.width() / 2, c.size.height() / 3), QColor(192, 192, 192))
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
    old.write(QByteArray(2000000, 'x'));
  }
  SaveChartBitmap(widget, path.toStdString());
  QImage read;
  ASSERT_TRUE(read.load(path, "BMP"));
  EXPECT_EQ(read.size(), QSize(638, 539));
  EXPECT_LT(QFile(path).size(), 2000000);
  EXPECT_EQ(read.pixelColor(319, 200), QColor(192, 192, 192));
  EXPECT_EQ(CountPixels(read, QColor(255, 0, 0)), 0);
}

TEST_F(ChartPicture, AShownAndAHiddenWidgetGiveTheSamePicture) {
  chart.Attach(Line({{0, 1}, {5, 3}}, "Агрегат_1"));
  ChartWidget shown(chart, ChartLook{});
  shown.setAttribute(Qt::WA_DontShowOnScreen);
  shown.resize(638, 539);
  shown.show();
  const QImage a = shown.Picture();
  shown.hide();
  const QImage b = shown.Picture();
  EXPECT_EQ(a.size(), QSize(638, 539));
  EXPECT_TRUE(a == b);
}

TEST_F(ChartPicture, AFileThatCannotBeCreatedRaisesTheFileCreationError) {
  ChartWidget widget(chart, ChartLook{});
  widget.resize(200, 100);
  const QString path = PathOf("no such folder/pic.bmp");
  try {
    SaveChartBitmap(widget, path.toStdString());
    ADD_FAILURE() << "written into a missing folder";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot create file \"" + path.toStdString() + "\". No such file or directory");
  }
  EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
}  // namespace hydro
