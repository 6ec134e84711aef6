/*
 * Checks ChartImageName and PictureFormatOf. ChartImageName puts a suffix before a name's
 * extension, or appends an extension chosen by the entry number when the name has none.
 * PictureFormatOf maps an extension, in any letter case, to a picture format.
 */
#include "charts/chart_image_export.h"

#include <gtest/gtest.h>

#include <string>

namespace hydro {
namespace {

// Entries 1 and 5 give .png, 2 gives .jpg, 3 gives .jpeg and 4 gives .bmp. An existing extension
// wins over the entry. A dot inside a directory name, or before "v2", does not count as an
// extension.
TEST(ChartImageName, TheSuffixGoesBeforeTheExtensionAndANameWithoutOneGetsTheEntrys) {
  struct Case {
    const char* name;
    const char* suffix;
    int entry;
    const char* expected;
  };
  const Case cases[] = {
      {"/tmp/pic", "_1", 1, "/tmp/pic_1.png"},
      {"/tmp/pic", "_2", 2, "/tmp/pic_2.jpg"},
      {"/tmp/pic", "", 3, "/tmp/pic.jpeg"},
      {"/tmp/pic", "", 4, "/tmp/pic.bmp"},
      {"/tmp/pic", "_1", 5, "/tmp/pic_1.png"},
      {"/tmp/pic.bmp", "", 4, "/tmp/pic.bmp"},
      {"/tmp/pic.bmp", "_1", 4, "/tmp/pic_1.bmp"},
      {"/tmp/chart.jpg", "_1", 1, "/tmp/chart_1.jpg"},
      {"/tmp/chart.JPEG", "_2", 4, "/tmp/chart_2.JPEG"},
      {"/tmp/v1.2/chart", "_1", 2, "/tmp/v1.2/chart_1.jpg"},
      {"/tmp/chart.v2", "_1", 4, "/tmp/chart.v2_1.bmp"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChartImageName(c.name, c.suffix, c.entry), c.expected)
        << c.name << " " << c.suffix << " " << c.entry;
}

}  // namespace
}  // namespace hydro

namespace hydro {
namespace {

TEST(PictureFormatOf, TheExtensionNamesTheFormat) {
  EXPECT_EQ(PictureFormatOf("a.jpg"), PictureFormat::Jpeg);
  EXPECT_EQ(PictureFormatOf("a.JPEG"), PictureFormat::Jpeg);
  EXPECT_EQ(PictureFormatOf("a.bmp"), PictureFormat::Bmp);
  EXPECT_EQ(PictureFormatOf("a.png"), PictureFormat::Png);
  // The only dot lies in a directory name, so there is no extension and the result is Png.
  EXPECT_EQ(PictureFormatOf("/x.bmp/a"), PictureFormat::Png);
}

}  // namespace
}  // namespace hydro
