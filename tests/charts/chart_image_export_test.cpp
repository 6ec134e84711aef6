#include "charts/chart_image_export.h"

#include <gtest/gtest.h>

#include <string>

namespace hydro {
namespace {

TEST(ChartImageName, TheEntryExtensionIsAlwaysAdded) {
  struct Case {
    const char* name;
    const char* suffix;
    int entry;
    const char* expected;
  };
  const Case cases[] = {
      {"/tmp/pic", "_1", 1, "/tmp/pic_1"},         {"/tmp/pic", "_2", 2, "/tmp/pic_2.jpg"},
      {"/tmp/pic", "", 3, "/tmp/pic.jpeg"},        {"/tmp/pic", "", 4, "/tmp/pic.bmp"},
      {"/tmp/pic.bmp", "", 4, "/tmp/pic.bmp.bmp"}, {"/tmp/pic.bmp", "_1", 4, "/tmp/pic.bmp_1.bmp"},
      {"/tmp/pic.jpg", "_2", 1, "/tmp/pic.jpg_2"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChartImageName(c.name, c.suffix, c.entry), c.expected)
        << c.name << " " << c.suffix << " " << c.entry;
}

}  // namespace
}  // namespace hydro
