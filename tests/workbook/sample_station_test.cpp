// The sample station of examples/ loads as it is and goes through the whole
// working cycle that the user guide walks through.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/results_save_command.h"
#include "support/test_window.h"
#include "tables/number_text.h"
#include "workbook/read/workbook_reader.h"
#include "workbook/write/operating_chart_workbook.h"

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

// The sample station as the user guide's typed route enters it, computed.
void EnterAndCompute(testing::TestWindow& w) {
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
  ASSERT_FALSE(w.Run([&] { f.Click(Button::Button1); }));
}

// The fewest units that carry a level, equally loaded, worked out by hand
// from the sample's flows (units taken in number order, Pmin 0, Pmax 150 000,
// 150 000, 120 000, 120 000):
//   10 000 kW: unit 1 alone can take it: unit 1 at 10 000 (column B);
//   150 000 kW: unit 1 alone, at its Pmax: unit 1 at 150 000 (column P);
//   400 000 kW: one unit at 400 000 or two at 200 000 pass the Pmax of
//     150 000, three at 133 333 pass unit 3's 120 000; four at 100 000
//     (column K) carry it.
TEST(SampleStation, TheFewestUnitsBaselineIsTheOneWorkedByHand) {
  testing::TestWindow w;
  ASSERT_NO_FATAL_FAILURE(EnterAndCompute(w));
  ASSERT_FALSE(w.Run([&] { w.form.OperatingChartBuildClick(); }));
  const std::optional<OperatingChart>& chart = w.form.operatingChart.Chart();
  ASSERT_TRUE(chart.has_value());
  const SheetValues sheet =
      ReadFirstSheet(std::string(HYDRO_SOURCE_DIR) + "/examples/station4.xlsx");
  auto flow = [&](int unit, int column) { return sheet.At(unit, column).number; };
  const struct {
    double power;
    int units;
    double flow;
  } cases[] = {
      {10000, 1, flow(1, 1)},
      {150000, 1, flow(1, 15)},
      {400000, 4, flow(1, 10) + flow(2, 10) + flow(3, 10) + flow(4, 10)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.power);
    const std::size_t level = static_cast<std::size_t>((540000 - c.power) / 10000);
    ASSERT_EQ(chart->power[level], c.power);
    ASSERT_TRUE(chart->fewest[level].has_value());
    EXPECT_EQ(chart->fewest[level]->units, c.units);
    EXPECT_DOUBLE_EQ(chart->fewest[level]->flow, c.flow);
    const std::optional<WaterSaved> saved = chart->SavedAgainstFewest(level);
    ASSERT_TRUE(saved.has_value());
    EXPECT_DOUBLE_EQ(saved->flow, c.flow - chart->flowSum[level]);
  }
  // At 10 000 kW the optimum also runs a single unit: against all four units
  // at 2 500 kW it saves half the water, against the fewest units little.
  const std::size_t at10 = 53;
  EXPECT_EQ(chart->Running(at10), 1);
  EXPECT_GT(*chart->Saved(at10)->percent, 40);
  EXPECT_LT(*chart->SavedAgainstFewest(at10)->percent, 10);
  EXPECT_GE(*chart->SavedAgainstFewest(at10)->percent, 0);
}

// The page's "Сохранить книгу" writes every cell the table shows: number
// texts as the numbers they read as, the others as text. Both formats.
TEST(SampleStation, TheOperatingChartWorkbookHoldsWhatThePageShows) {
  testing::TestWindow w;
  ASSERT_NO_FATAL_FAILURE(EnterAndCompute(w));
  ASSERT_FALSE(w.Run([&] { w.form.OperatingChartBuildClick(); }));
  const OperatingChart& chart = *w.form.operatingChart.Chart();
  const std::string folder = ::testing::TempDir();
  for (const char* name : {"operating_chart.xlsx", "operating_chart.xls"}) {
    SCOPED_TRACE(name);
    const std::string path = folder + "/" + name;
    std::filesystem::remove(path);  // of an earlier run: the save would ask to replace it
    w.dialogs.ChooseFileName(path);
    ASSERT_FALSE(w.Run([&] { w.form.OperatingChartSaveClick(); }));
    ASSERT_EQ(w.dialogs.informations.back().text, kSaved) << w.dialogs.informations.back().detail;
    const SheetValues sheet = ReadFirstSheet(path);
    const int columns = OperatingChartColumns(4);
    ASSERT_EQ(sheet.RowCount(), 55);
    ASSERT_EQ(sheet.ColCount(), columns);
    const std::vector<std::string> headings = OperatingChartHeadings(4);
    for (int c = 0; c < columns; ++c) EXPECT_EQ(sheet.At(0, c).text, headings[c]);
    int numbers = 0, texts = 0;
    for (std::size_t level = 0; level < chart.Levels(); ++level) {
      for (int c = 0; c < columns; ++c) {
        const std::string shown = OperatingChartCell(chart, level, c);
        const CellValue cell = sheet.At(static_cast<int>(level) + 1, c);
        long double value;
        if (TryParseNumber(shown, value)) {
          ++numbers;
          ASSERT_EQ(cell.kind, CellKind::kNumber) << level << "," << c;
          ASSERT_EQ(cell.number, static_cast<double>(value)) << level << "," << c << " " << shown;
        } else {
          ++texts;
          ASSERT_EQ(cell.text, shown) << level << "," << c;
        }
      }
    }
    EXPECT_GT(texts, 0);  // the "—" of levels no equal loading carries
    EXPECT_GT(numbers, 54 * 9);
  }
}

}  // namespace
}  // namespace hydro
