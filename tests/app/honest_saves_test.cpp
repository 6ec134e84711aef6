// Saves write what their names promise: the extension of the chosen filter
// entry when none was typed, a question before an existing file is replaced,
// a second chance after a failure, and a refusal with the figures before a
// book that its format cannot hold is filled.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "app/results_save_command.h"
#include "app/save_names.h"
#include "app/save_progress.h"
#include "support/small_station.h"
#include "support/station.h"
#include "support/test_window.h"
#include "support/window_station.h"

namespace hydro {
namespace {

using testing::TestWindow;

// A fresh temporary directory for each object, removed with everything in it on destruction; File
// joins a name under it without checking that it exists.
struct Scratch {
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "savesXXXXXX").string();
    dir = mkdtemp(pattern.data());
  }
  ~Scratch() { std::filesystem::remove_all(dir); }
  std::string File(const std::string& name) const { return (dir / name).string(); }
  std::filesystem::path dir;
};

// The whole file as bytes, read in binary mode so that nothing is translated; a file that cannot
// be opened reads as an empty string.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Entry 1 gives ".xlsx" and entry 2 ".xls"; a name that already ends in ".xls" or ".xlsx", in any
// case, keeps it even against the entry, and any other extension gets the entry's appended.
TEST(WorkbookFileName, ANameWithoutAnExtensionGetsTheEntrys) {
  EXPECT_EQ(WorkbookFileName("/d/book", 1), "/d/book.xlsx");
  EXPECT_EQ(WorkbookFileName("/d/book", 2), "/d/book.xls");
  EXPECT_EQ(WorkbookFileName("/d/book.XLS", 1), "/d/book.XLS");
  EXPECT_EQ(WorkbookFileName("/d/book.xlsx", 2), "/d/book.xlsx");
  EXPECT_EQ(WorkbookFileName("/d/book.ods", 1), "/d/book.ods.xlsx");
}

// Every test starts from the small station with a pass already run, so the results saves have
// something to write.
struct SavedStation : ::testing::Test {
  SavedStation() {
    testing::EnterSmallStation(f);
    EXPECT_EQ(w.Click(Button::Button1), std::nullopt);
  }
  // Yes to the save's question and the name to the dialog.
  void SaveAs(const std::string& name, int entry) {
    w.dialogs.AnswerConfirm(true);
    w.dialogs.ChooseFileName(name, entry);
  }

  // scratch is declared before w and so destroyed after it; f refers to w.form and must stay
  // declared after w.
  Scratch scratch;
  TestWindow w;
  TForm1& f = w.form;
};

TEST_F(SavedStation, TheChosenEntryGivesTheExtension) {
  SaveAs(scratch.File("results"), 2);
  ASSERT_EQ(w.Click(Button::Button3), std::nullopt);
  EXPECT_EQ(w.dialogs.informations.back().text, kSaved);
  EXPECT_TRUE(std::filesystem::exists(scratch.File("results.xls")));
  EXPECT_FALSE(std::filesystem::exists(scratch.File("results")));
  // The bytes on disk are those the test expects of the .xls format, so the file was written as
  // .xls, not only named so.
  EXPECT_EQ(Contents(scratch.File("results.xls")).substr(0, 4), "\xD0\xCF\x11\xE0");
}

TEST_F(SavedStation, ReplacingAColleaguesWorkbookAsksFirst) {
  const std::string name = scratch.File("colleague.xlsx");
  std::ofstream(name) << "a colleague's work";
  SaveAs(name, 1);
  w.dialogs.AnswerConfirm(false);  // do not replace
  ASSERT_EQ(w.Click(Button::Button3), std::nullopt);
  // The first question is the save's own, the second the replace question, which the queued false
  // declines.
  ASSERT_EQ(w.dialogs.questions.size(), 2u);
  EXPECT_EQ(w.dialogs.questions[1], "Файл «" + name + "» уже существует. Заменить его?");
  EXPECT_EQ(Contents(name), "a colleague's work");
  EXPECT_TRUE(w.dialogs.informations.empty());

  // Declined, the save is over as after No to its first question; a new
  // pass makes it available again.
  EXPECT_FALSE(f.buttons.IsEnabled(Button::Button3));
  f.LeaveTable(InputTable::SG_1);
  // A new pass on Button1 makes the results save available again.
  ASSERT_EQ(w.Click(Button::Button1), std::nullopt);
  SaveAs(name, 1);
  // This answer goes to the replace question, so the colleague's file is overwritten this time.
  w.dialogs.AnswerConfirm(true);
  ASSERT_EQ(w.Click(Button::Button3), std::nullopt);
  EXPECT_EQ(w.dialogs.informations.back().text, kSaved);
  // "PK" opens the zip container of an .xlsx, so the colleague's text is gone.
  EXPECT_EQ(Contents(name).substr(0, 2), "PK");
}

// A missing folder makes the save fail; the button must stay enabled so the user can try another
// name.
TEST_F(SavedStation, AFailedSaveLeavesSaveAvailable) {
  SaveAs(scratch.File("no such folder/results.xlsx"), 1);
  ASSERT_EQ(w.Click(Button::Button3), std::nullopt);
  EXPECT_EQ(w.dialogs.informations.back().text, kNotSaved);
  EXPECT_TRUE(f.buttons.IsEnabled(Button::Button3));

  // The same holds for the distribution's save: a distribution of power 40 on the second page,
  // then Button7 saves it.
  f.ShowPage(TabSheet2);
  f.SetPowerText("40");
  ASSERT_EQ(w.Click(Button::Button5), std::nullopt);
  SaveAs(scratch.File("no such folder/split.xlsx"), 1);
  ASSERT_EQ(w.Click(Button::Button7), std::nullopt);
  EXPECT_EQ(w.dialogs.informations.back().text, kNotSaved);
  EXPECT_TRUE(f.buttons.IsEnabled(Button::Button7));

  // Saved, it goes unavailable as before.
  SaveAs(scratch.File("split.xlsx"), 1);
  ASSERT_EQ(w.Click(Button::Button7), std::nullopt);
  EXPECT_EQ(w.dialogs.informations.back().text, kSaved);
  EXPECT_FALSE(f.buttons.IsEnabled(Button::Button7));
}

TEST(TooLargeABook, IsRefusedBeforeItIsFilledWithTheFiguresAndWhatToDo) {
  // 300 points are 301 columns: more than an .xls sheet has.
  TestWindow w;
  testing::EnterStation(w.form, testing::SmoothStation(2, 299, 1, 1));
  ASSERT_EQ(w.Click(Button::Button1), std::nullopt);
  const Scratch scratch;
  w.dialogs.AnswerConfirm(true);
  w.dialogs.ChooseFileName(scratch.File("wide.xls"), 2);
  ASSERT_EQ(w.Click(Button::Button3), std::nullopt);
  // Either no progress window was opened at all or the last one was not the save's, so the refusal
  // came before any writing.
  EXPECT_TRUE(w.progress.titles.empty() || w.progress.titles.back() != kSaveTitle)
      << "the book was filled";
  ASSERT_EQ(w.dialogs.informations.size(), 1u);
  EXPECT_EQ(w.dialogs.informations[0].text, kNotSaved);
  const std::string& detail = w.dialogs.informations[0].detail;
  for (const char* part : {"столбцов — 301", ".xls", "256", "Сохраните книгу в формате .xlsx"})
    EXPECT_NE(detail.find(part), std::string::npos) << part << "\n" << detail;
  // The refused save creates no file and leaves the save available.
  EXPECT_FALSE(std::filesystem::exists(scratch.File("wide.xls")));
  EXPECT_TRUE(w.form.buttons.IsEnabled(Button::Button3));
}

// levelRows is 1000 × (2 + ... + 100) = 5049000, so rows = 1 + 102 + 5049000 + 396 = 5049499,
// about 4.8 times the 1048576 rows of .xlsx; hence a step of about 5.
TEST(TooLargeABook, TooManyLevelsForAnyFormatAskForACoarserStep) {
  // 100 units of 1001 points, step 1: stage n has 1000 n levels.
  ResultsExtent extent;
  extent.stages = 99;
  extent.levelRows = 0;
  for (int n = 2; n <= 100; ++n) extent.levelRows += 1000LL * n;
  extent.rows = 1 + 102 + extent.levelRows + 4LL * 99;
  extent.cols = 1002;
  const std::optional<std::string> xlsx = ResultsTooLarge("/d/big.xlsx", extent, 1);
  ASSERT_TRUE(xlsx.has_value());
  for (const std::string& part : {"строк — " + std::to_string(extent.rows), std::string("1048576"),
                                  std::string("«Дискретность шага» (сейчас 1) примерно до 5")})
    EXPECT_NE(xlsx->find(part), std::string::npos) << part << "\n" << *xlsx;
  // Too large for .xlsx as well, the .xls refusal gives no advice to switch to .xlsx.
  const std::optional<std::string> xls = ResultsTooLarge("/d/big.xls", extent, 1);
  ASSERT_TRUE(xls.has_value());
  EXPECT_EQ(xls->find("Сохраните книгу в формате .xlsx"), std::string::npos) << *xls;

  // 1000 rows and 30 columns fit even an .xls sheet, so nothing is refused.
  extent.rows = 1000;
  extent.cols = 30;
  EXPECT_EQ(ResultsTooLarge("/d/small.xls", extent, 1), std::nullopt);
}

}  // namespace
}  // namespace hydro
