#include <gtest/gtest.h>

#include <QApplication>

// Widgets need an application object. The tests run on the offscreen platform
// unless one is named (a real display shows what they do); test discovery runs
// the executable without the tests' environment, so the default is set here.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
