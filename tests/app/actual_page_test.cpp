// The page "Анализ работы" in the window: the example log against the sample
// station, the saves refused once the station changed, "Пересчитать".
#include "app/actual_page.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/results_save_command.h"
#include "support/test_window.h"
#include "tables/errors.h"

namespace hydro {
namespace {

using testing::TestWindow;

std::string Example(const char* name) {
  return std::string(HYDRO_SOURCE_DIR) + "/examples/" + name;
}

TEST(ActualPage, TheExampleLogAgainstTheSampleStation) {
  TestWindow w;
  w.dialogs.ChooseFileName(Example("sample_station.xlsx"));
  ASSERT_FALSE(w.Click(Button::Button14));
  w.dialogs.ChooseFileName(Example("sample_log.csv"));
  ASSERT_FALSE(w.Run([&] { w.form.ActualOpenClick(); }));
  EXPECT_EQ(w.dialogs.fileDialogs.back(), FileDialog::OLDlg);
  EXPECT_EQ(w.progress.titles.back(), kActualTitle);
  const std::optional<ActualAnalysis>& a = w.form.actual.Result();
  ASSERT_TRUE(a);
  // A day of 5-minute records less a quarter hour lost, one written twice.
  EXPECT_EQ(a->stepSeconds, 300);
  EXPECT_EQ(a->records.size(), 286u);
  EXPECT_EQ(a->counted, 285);
  EXPECT_EQ(a->Duplicates(), 1);
  ASSERT_EQ(a->gaps.size(), 1u);
  EXPECT_EQ(a->gaps[0].missing, 3);
  EXPECT_EQ(a->withoutLeast, 0);
  // The operator's practice takes more water than the least, never less.
  EXPECT_GT(a->saved, 0);
  for (const ActualRecord& r : a->records)
    if (r.least) EXPECT_GE(r.flow, *r.least - 1e-9) << "row " << r.row;

  // The station changed: the page is marked and its saves refused until the
  // log is analysed again.
  EXPECT_EQ(w.form.ViewMarkNow(View::Actual), "");
  w.form.SG_Nap.SetCell(1, 1, "84");
  EXPECT_EQ(w.form.ViewMarkNow(View::Actual), "Анализ устарел: нажмите «Пересчитать»");
  const auto refused = w.Run([&] { w.form.ActualSaveClick(); });
  ASSERT_TRUE(refused);
  EXPECT_EQ(w.dialogs.errorReports.back(),
            "Данные станции изменены после анализа журнала: нажмите «Пересчитать».");
  ASSERT_FALSE(w.Run([&] { w.form.ActualRepeatClick(); }));
  EXPECT_EQ(w.form.ViewMarkNow(View::Actual), "");
  const std::string book =
      (std::filesystem::temp_directory_path() / "actual_page_test.xlsx").string();
  w.dialogs.ChooseFileName(book);
  ASSERT_FALSE(w.Run([&] { w.form.ActualSaveClick(); }));
  EXPECT_EQ(w.dialogs.informations.back().text, kSaved);
  // Its rows are more than a load reads back: the workbook tests read such books.
  EXPECT_GT(std::filesystem::file_size(book), 10000u);
  std::filesystem::remove(book);
}

}  // namespace
}  // namespace hydro
