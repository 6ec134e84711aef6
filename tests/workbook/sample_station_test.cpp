// The sample station of examples/ loads as it is and goes through the whole
// working cycle that the README walks through.
#include <gtest/gtest.h>

#include "support/test_window.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

TEST(SampleStation, LoadsComputesAndDistributes) {
  testing::TestWindow w;
  TForm1& f = w.form;
  f.SetSpinText(Spin::seNA, "4");
  f.SetSpinText(Spin::seKRV, "16");
  f.SetSpinText(Spin::seSHVC, "10000");
  f.ChooseLimitsMode(1);
  const char* pmax[] = {"150000", "150000", "120000", "120000"};
  for (int u = 1; u <= 4; ++u) {
    f.EditCell(InputTable::SG_O, 1, u, "0");
    f.EditCell(InputTable::SG_O, 2, u, pmax[u - 1]);
    f.EditCell(InputTable::SG_Nap, 1, u, "85");
  }
  f.SetCheckBox(true);
  w.dialogs.AnswerConfirm(true);
  w.dialogs.ChooseFileName(std::string(HYDRO_SOURCE_DIR) + "/examples/station4.xlsx");
  ASSERT_FALSE(w.Run([&] { f.Click(Button::Button8); }));
  EXPECT_EQ(f.SG_1.Cell(16, 0), "150000");
  EXPECT_FALSE(f.SG_1.Cell(16, 4).empty());

  ASSERT_FALSE(w.Run([&] { f.Click(Button::Button1); }));
  EXPECT_EQ(f.SG_2.RowCount(), 2 + 54);  // 540 000 kW in steps of 10 000

  f.ShowPage(TabSheet2);
  f.SetPowerText("400000");
  ASSERT_FALSE(w.Run([&] { f.Click(Button::Button5); }));
  long double total = 0;
  for (int u = 1; u <= 4; ++u) {
    const long double load = ParseNumber(f.SG_3.Cell(1, u));
    total += load;
    // A stopped unit passes no water, a loaded one some.
    EXPECT_EQ(ParseNumber(f.SG_3.Cell(2, u)) > 0, load > 0) << "unit " << u;
  }
  EXPECT_EQ(total, 400000);
  // The efficiency of the last stage at 540 000 kW reads in per cent.
  EXPECT_GT(ParseNumber(f.SG_2.Cell(3, 2)), 80);
  EXPECT_LT(ParseNumber(f.SG_2.Cell(3, 2)), 95);
  EXPECT_GT(ParseNumber(f.SG_3.Cell(2, 5)), 0);

  ASSERT_FALSE(w.Run([&] { f.Click(Button::Button4); }));
  EXPECT_EQ(f.Chart1.SeriesCount(), 4);
}

}  // namespace
}  // namespace hydro
