/*
 * Tests the commands that save chart pictures. The main window writes its flow and working charts
 * under the chosen name with "_1" and "_2" added. A chart window writes its one chart through its
 * own save dialog. A window picture is refused, before any dialog opens, unless its results are
 * current, and an existing file is replaced only after a confirmation. A scripted Dialogs answers
 * file choices and confirmations and records what was asked, while RecordedPictures records each
 * chart and path written and can fail on a set path.
 */
#include "app/chart_picture_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/results_freshness.h"
#include "support/recorded_pictures.h"
#include "tables/errors.h"

namespace hydro {
namespace {

// Answers the file dialogs from a script and records which were asked.
class ScriptedDialogs : public Dialogs {
 public:
  // Returned by every ChooseFile; an empty value acts as a cancelled dialog.
  std::optional<FileChoice> answer;
  // Each file dialog requested, in order, so tests can check which dialog a command uses.
  std::vector<FileDialog> asked;

  // Each text passed to Confirm, in order.
  std::vector<std::string> questions;
  bool replace = false;  // the answer to "… уже существует. Заменить?"

  bool Confirm(const std::string& text) override {
    questions.push_back(text);
    return replace;
  }
  Answer AskYesNoCancel(const std::string&) override { return Answer::Cancel; }
  void Information(const std::string&, const std::string&) override {}
  void ErrorReport(const std::string&, const std::string&) override {}
  // Records the dialog first, so a cancelled choice is still counted as asked.
  std::optional<FileChoice> ChooseFile(FileDialog dialog) override {
    asked.push_back(dialog);
    return answer;
  }
  void SetBusyCursor(bool) override {}
};

using testing::RecordedPictures;

TEST(ChartImages, MainWindowSavesFlowThenWorkingUnderSuffixedNames) {
  ScriptedDialogs dialogs;
  RecordedPictures pictures;
  Chart flow, working;

  // The answer is still empty, so this call is a cancelled dialog.
  SaveMainChartImages(dialogs, pictures, flow, working);  // cancelled
  dialogs.answer = FileChoice{"", 2};
  SaveMainChartImages(dialogs, pictures, flow, working);  // empty name
  EXPECT_TRUE(pictures.saved.empty());
  EXPECT_EQ(dialogs.asked, (std::vector<FileDialog>{FileDialog::SPDlg, FileDialog::SPDlg}));

  // The second member picks the format: here 2 gives ".jpg", added after the suffix as
  // "/data/p_1.jpg" and "/data/p_2.jpg".
  dialogs.answer = FileChoice{"/data/p", 2};
  SaveMainChartImages(dialogs, pictures, flow, working);
  ASSERT_EQ(pictures.saved.size(), 2u);
  EXPECT_EQ(pictures.saved[0],
            std::make_pair(static_cast<const Chart*>(&flow), std::string("/data/p_1.jpg")));
  EXPECT_EQ(pictures.saved[1],
            std::make_pair(static_cast<const Chart*>(&working), std::string("/data/p_2.jpg")));

  pictures.saved.clear();
  // The first write fails and the exception escapes, so the working chart is never attempted.
  pictures.failOn = "/data/p_1.jpg";
  EXPECT_THROW(SaveMainChartImages(dialogs, pictures, flow, working), EFCreateError);
  EXPECT_TRUE(pictures.saved.empty());  // the second is not written
}

TEST(ChartImages, AWindowSavesItsChartThroughItsOwnDialog) {
  ScriptedDialogs dialogs;
  RecordedPictures pictures;
  TFORM3 form3;
  // The lambda is the check run before the dialog; here it allows everything, and with no answer
  // nothing is saved.
  SpeedButton1Click(
      form3, [] {}, dialogs, pictures);
  EXPECT_TRUE(pictures.saved.empty());
  dialogs.answer = FileChoice{"/data/w.bmp", 4};
  SpeedButton1Click(
      form3, [] {}, dialogs, pictures);
  ASSERT_EQ(pictures.saved.size(), 1u);
  EXPECT_EQ(pictures.saved[0].first, &form3.Chart1);
  // A name that already carries an extension keeps it; no "_1" suffix is added for a single chart.
  EXPECT_EQ(pictures.saved[0].second, "/data/w.bmp");  // the typed extension stays
  EXPECT_EQ(dialogs.asked, (std::vector<FileDialog>{FileDialog::SD_3, FileDialog::SD_3}));
}

// The window's chart is drawn from the forward results: a picture of results
// that no longer belong to the inputs is refused before any dialog.
TEST(ChartImages, AWindowPictureIsRefusedUnlessTheResultsAreCurrent) {
  // The cases cover every ResultsState that RefuseUnlessCurrent is given: None and Current pass,
  // while Changed and Unfinished each carry their own refusal text.
  const struct {
    ResultsState state;
    const char* refusal;  // null: the picture is saved
  } cases[] = {
      {ResultsState::None, nullptr},
      {ResultsState::Current, nullptr},
      {ResultsState::Changed, kInputsChangedText},
      {ResultsState::Unfinished, kPassUnfinishedText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    ScriptedDialogs dialogs;
    dialogs.answer = FileChoice{"/data/f.png", 1};
    RecordedPictures pictures;
    TFORM2 form2;
    // An allowed state must reach the dialog and save exactly one picture.
    if (c.refusal == nullptr) {
      SpeedButton1Click(
          form2, [&] { RefuseUnlessCurrent(c.state); }, dialogs, pictures);
      EXPECT_EQ(pictures.saved.size(), 1u);
      continue;
    }
    try {
      SpeedButton1Click(
          form2, [&] { RefuseUnlessCurrent(c.state); }, dialogs, pictures);
      ADD_FAILURE() << "not refused";
    } catch (const EResultsOutOfDate& e) {
      EXPECT_EQ(e.Message(), c.refusal);
    }
    // The refusal comes before the dialog, so nothing was asked.
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_TRUE(pictures.saved.empty());
  }
}

TEST(ChartImages, ReplacingExistingPicturesAsksFirst) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "hydro_pictures_ask";
  std::filesystem::create_directories(dir);
  const std::string base = (dir / "chart").string();
  // Only the "_2" file exists, so exactly one question is expected, which shows that every target
  // name is checked.
  std::ofstream(base + "_2.png") << "a colleague's picture";
  ScriptedDialogs dialogs;
  RecordedPictures pictures;
  Chart flow, working;
  dialogs.answer = FileChoice{base + ".png", 1};
  // Answering no saves neither picture, not even "_1", which did not exist.
  SaveMainChartImages(dialogs, pictures, flow, working);  // No
  EXPECT_TRUE(pictures.saved.empty());
  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(dialogs.questions[0], "Файл «" + base + "_2.png» уже существует. Заменить его?");
  dialogs.replace = true;
  SaveMainChartImages(dialogs, pictures, flow, working);  // Yes
  EXPECT_EQ(pictures.saved.size(), 2u);
  // The directory has a fixed name, so it is removed to leave no file behind for the next run.
  std::filesystem::remove_all(dir);
}

TEST(ChartImages, EachChartWindowHasItsOwnSaveDialog) {
  // Each chart window type maps to its own save dialog.
  EXPECT_EQ(SaveDialogOf(TFORM2()), FileDialog::SD_2);
  EXPECT_EQ(SaveDialogOf(TFORM3()), FileDialog::SD_3);
}

}  // namespace
}  // namespace hydro
