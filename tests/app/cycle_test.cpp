#include <gtest/gtest.h>

#include "support/small_station.h"
#include "support/table_compare.h"
#include "support/test_window.h"

namespace hydro {
namespace {

using testing::CellsAre;
using testing::ColumnTexts;
using testing::TestWindow;

// Counts and characteristics, the forward pass, the backward pass for several
// powers, then both clearing commands, checking tables and commands each time.
TEST(WholeCycle, ForwardBackwardAndClearing) {
  TestWindow w;
  TForm1& f = w.form;
  testing::EnterSmallStation(f);
  EXPECT_EQ(w.Enabled(), (std::set<int>{1}));

  ASSERT_TRUE(f.Click(Button::Button1));
  ASSERT_TRUE(w.dialogs.errorReports.empty()) << w.dialogs.errorReports[0];
  EXPECT_EQ(w.Enabled(), (std::set<int>{2, 3, 4}));
  EXPECT_TRUE(
      CellsAre(f.SG_2, 0, 2,
               {{"40", "36", "20"}, {"30", "26", "20"}, {"20", "16", "20"}, {"10", "10", "0"}}));
  const TextTable* STG1 = f.owner.FindComponent("STG1");
  ASSERT_NE(STG1, nullptr);
  EXPECT_EQ(ColumnTexts(*STG1, 2, 2, 5), ColumnTexts(f.SG_2, 2, 2, 5));

  f.ShowPage(TabSheet2);
  struct Distribution {
    const char* P;
    testing::Rows sg3;  // columns 1 and 2 of rows 1 ... 3
  };
  const Distribution runs[] = {
      // Both units loaded: flows at their own points; the sum is the level's least flow.
      {"30", {{"10", "10"}, {"20", "16"}, {"", "26"}}},
      // Only unit 2 loaded, unit 1 stopped at no flow.
      {"20", {{"0", "0"}, {"20", "16"}, {"", "16"}}},
      // Only unit 1 loaded (unit 2 stopped at the level 10).
      {"10", {{"10", "10"}, {"0", "0"}, {"", "10"}}},
  };
  for (const Distribution& run : runs) {
    SCOPED_TRACE(run.P);
    f.SetPowerText(run.P);
    ASSERT_TRUE(f.Click(Button::Button5));
    ASSERT_TRUE(w.dialogs.errorReports.empty()) << w.dialogs.errorReports[0];
    EXPECT_TRUE(CellsAre(f.SG_3, 1, 1, run.sg3));
    EXPECT_EQ(w.Enabled(), (std::set<int>{2, 3, 4, 5, 6, 7}));
  }
  // Off the grid no level matches: refused, the last result stays.
  f.SetPowerText("25");
  const auto refused = w.Run([&] { f.Click(Button::Button5); });
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->kind, "EPowerNotALevel");
  EXPECT_EQ(refused->message,
            "Мощность 25 не найдена среди уровней эквивалентной характеристики: введите "
            "значение от 10 до 40 с шагом 10");
  EXPECT_TRUE(CellsAre(f.SG_3, 1, 1, {{"10", "10"}, {"0", "0"}, {"", "10"}}));
  EXPECT_EQ(w.Enabled(), (std::set<int>{2, 3, 4, 5, 6, 7}));
  w.dialogs.errorReports.clear();

  ASSERT_TRUE(f.Click(Button::Button6));
  EXPECT_TRUE(CellsAre(f.SG_3, 0, 0,
                       {{"№", "Мощность N-го агрегата", "Расход N-го агрегата"},
                        {"1", "", ""},
                        {"2", "", ""},
                        {"Сумма:", "", ""}}));
  EXPECT_EQ(f.eRM, "");
  EXPECT_EQ(w.Enabled(), (std::set<int>{2, 3, 4}));

  // The stages are intact: the distribution can be run again at once.
  f.SetPowerText("40");
  ASSERT_TRUE(f.Click(Button::Button5));
  EXPECT_TRUE(CellsAre(f.SG_3, 1, 1, {{"20", "20"}, {"20", "16"}, {"", "36"}}));

  f.ShowPage(TabSheet1);
  ASSERT_TRUE(f.Click(Button::Button2));
  EXPECT_EQ(w.Enabled(), (std::set<int>{1}));
  EXPECT_EQ(f.owner.FindComponent("STG1"), nullptr);
  EXPECT_TRUE(CellsAre(
      f.SG_1, 0, 0,
      {{"Номер агрегата", "", "", ""}, {"1", "", "", ""}, {"2", "", "", ""}, {"КПД", "", "", ""}}));
  EXPECT_EQ(f.SG_1.RowCount(), 4);
  EXPECT_TRUE(CellsAre(f.SG_2, 0, 2, {{"", "", "", ""}, {"", "", "", ""}}));
  EXPECT_EQ(f.SG_O.Cell(2, 1), "20");

  // With the results gone, a distribution stops at the first level of SG_2.
  f.ShowPage(TabSheet2);
  f.SetPowerText("30");
  const auto error = w.Run([&] { f.Click(Button::Button5); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind, "EConvertError");
  EXPECT_EQ(error->message, "'' is not a valid floating point value");
  EXPECT_TRUE(CellsAre(f.SG_3, 1, 1, {{"", ""}, {"", ""}, {"", ""}}));
  EXPECT_EQ(w.Enabled(), (std::set<int>{1, 5}));
}

// "Сохранить график" writes both charts of the page through the pictures the
// window was given: the flow chart under "_1", the working chart under "_2".
TEST(WholeCycle, ChartPicturesGoThroughTheGivenWriter) {
  TestWindow w;
  TForm1& f = w.form;
  testing::EnterSmallStation(f);
  ASSERT_TRUE(f.Click(Button::Button1));
  ASSERT_TRUE(f.Click(Button::Button4));
  w.dialogs.ChooseFileName("/data/p", 4);
  ASSERT_TRUE(f.Click(Button::Button9));
  ASSERT_TRUE(w.dialogs.errorReports.empty()) << w.dialogs.errorReports[0];
  ASSERT_EQ(w.pictures.saved.size(), 2u);
  EXPECT_EQ(w.pictures.saved[0].first, &f.Chart1);
  EXPECT_EQ(w.pictures.saved[0].second, "/data/p_1.bmp");
  EXPECT_EQ(w.pictures.saved[1].first, &f.Chart2);
  EXPECT_EQ(w.pictures.saved[1].second, "/data/p_2.bmp");
}

}  // namespace
}  // namespace hydro
