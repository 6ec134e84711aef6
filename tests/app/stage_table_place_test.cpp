#include "app/stage_table_place.h"

#include <gtest/gtest.h>

namespace hydro {
namespace {

// The stage tables stand in one row in the scroll box, 430 pixels wide with
// 10 pixels between them; the headless model gives the same places as the screen.
TEST(StageTablePlace, OneRowInTheScrollBox) {
  const struct {
    int k;
    int left;
  } cases[] = {{1, 8}, {2, 448}, {3, 888}, {99, 43128}};
  for (const auto& c : cases) {
    const TableDisplay d = StageTablePlace(c.k);
    EXPECT_EQ(d.Left, c.left) << c.k;
    EXPECT_EQ(d.Top, 8) << c.k;
    EXPECT_EQ(d.Width, 430) << c.k;
    EXPECT_EQ(d.Height, 440) << c.k;
    EXPECT_EQ(d.DefaultColWidth, 100) << c.k;
    EXPECT_EQ(d.DefaultRowHeight, 24) << c.k;
    EXPECT_EQ(d.Parent, "ScrollBox") << c.k;
    EXPECT_FALSE(d.Editable) << c.k;
  }
}

}  // namespace
}  // namespace hydro
