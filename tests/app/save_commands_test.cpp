// Every save command goes one way: the chosen entry's extension is added to a
// name typed without one, replacing an existing file is asked first, and a
// failed save leaves the old file whole with the command still there to try
// again.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "app/save_names.h"
#include "app/station_file_command.h"
#include "support/every_view.h"

namespace hydro {
namespace {

using testing::TestWindow;

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Workbooks fail to store while the temporary folder is missing.
class MissingTemporaryFolder {
 public:
  MissingTemporaryFolder() {
    if (const char* old = std::getenv("TMPDIR")) old_ = old;
    ::setenv("TMPDIR", "/nonexistent-hydro-tmp", 1);
  }
  ~MissingTemporaryFolder() {
    if (old_.empty()) {
      ::unsetenv("TMPDIR");
    } else {
      ::setenv("TMPDIR", old_.c_str(), 1);
    }
  }

 private:
  std::string old_;
};

struct SaveCommand {
  const char* name;
  bool picture;         // written through ChartPictures, else a workbook on disk
  const char* written;  // the name written for the name "out" typed, entry 1
  std::function<void(TestWindow&)> answerBefore;  // answers before the file dialog
  std::function<void(TestWindow&)> answerAfter;   // answers after the replace question
  std::function<std::optional<HandlerError>(TestWindow&)> run;
  // Makes the command available again after a save that ended it (the
  // results saves end after every store); null when it stays.
  std::function<void(TestWindow&)> again;
  const char* failed;  // what a failed workbook store tells
};

void None(TestWindow&) {}
void Yes(TestWindow& w) {
  w.dialogs.AnswerConfirm(true);
}
void CancelDialog(TestWindow& w) {
  w.dialogs.CancelFileDialog();
}

class ASaveCommand : public ::testing::TestWithParam<SaveCommand> {
 protected:
  // Saves under "out" typed without an extension, entry 1; `replace` answers
  // the question before the old file is replaced.
  std::optional<HandlerError> SaveAsOut(bool replace) {
    const SaveCommand& c = GetParam();
    c.answerBefore(w);
    w.dialogs.ChooseFileName(folder.Path("out"), 1);
    w.dialogs.AnswerConfirm(replace);
    c.answerAfter(w);
    return c.run(w);
  }
  std::size_t PicturesWritten() const {
    return w.pictures.saved.size() + w.pictures.headsSaved.size() + w.pictures.pagesSaved.size();
  }

  testing::ScratchFolder folder;
  TestWindow w;
};

TEST_P(ASaveCommand, AddsTheExtensionAsksBeforeReplacingAndKeepsTheOldFileOnFailure) {
  const SaveCommand& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(testing::MakeEveryView(w, folder));
  const std::string target = folder.Path(c.written);
  std::ofstream(target) << "a colleague's file";
  const std::string question = "Файл «" + target + "» уже существует. Заменить его?";

  // Declined: nothing written.
  EXPECT_FALSE(SaveAsOut(false));
  EXPECT_EQ(w.dialogs.questions.back(), question);
  EXPECT_EQ(Contents(target), "a colleague's file");
  if (c.again) c.again(w);

  // Failed: the old file whole, the failure told, the command still there.
  if (c.picture) {
    w.pictures.failOn = target;
    const std::optional<HandlerError> error = SaveAsOut(true);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, "EFCreateError");
    w.pictures.failOn.clear();
  } else {
    const MissingTemporaryFolder noTemporaryFolder;
    EXPECT_FALSE(SaveAsOut(true));
    ASSERT_FALSE(w.dialogs.informations.empty());
    EXPECT_EQ(w.dialogs.informations.back().text, c.failed);
  }
  EXPECT_EQ(w.dialogs.questions.back(), question);
  EXPECT_EQ(Contents(target), "a colleague's file");
  EXPECT_EQ(PicturesWritten(), 0u);

  // Tried again: replaced under the name with its extension.
  EXPECT_FALSE(SaveAsOut(true));
  EXPECT_FALSE(std::filesystem::exists(folder.Path("out")));
  if (c.picture) {
    ASSERT_EQ(PicturesWritten(), c.name == std::string("Сохранить график") ? 2u : 1u);
  } else {
    EXPECT_EQ(Contents(target).substr(0, 2), "PK");
  }
}

const SaveCommand kCommands[] = {
    {"Сохранить результаты", false, "out.xlsx", Yes, None,
     [](TestWindow& w) { return w.Click(Button::Button3); },
     [](TestWindow& w) {
       w.form.LeaveTable(InputTable::SG_O);
       ASSERT_FALSE(w.Click(Button::Button1));
     },
     kNotSaved},
    {"Сохранить распределение", false, "out.xlsx", Yes, None,
     [](TestWindow& w) { return w.Click(Button::Button7); },
     [](TestWindow& w) { ASSERT_FALSE(w.Click(Button::Button5)); }, kNotSaved},
    {"Сохранить станцию", false, "out.xlsx", None, None,
     [](TestWindow& w) { return w.Click(Button::Button13); }, nullptr, kStationNotSaved},
    {"Режимная карта: книга", false, "out.xlsx", None, None,
     [](TestWindow& w) { return w.Run([&] { w.form.OperatingChartSaveClick(); }); }, nullptr,
     kNotSaved},
    {"Режимная карта: рисунок", true, "out.png", None, None,
     [](TestWindow& w) { return w.Run([&] { w.form.OperatingChartPictureClick(); }); }, nullptr,
     nullptr},
    {"По напорам: книга", false, "out.xlsx", None, CancelDialog,
     [](TestWindow& w) { return w.Run([&] { w.form.HeadsChartSaveClick(); }); }, nullptr,
     kNotSaved},
    {"По напорам: рисунок", true, "out.png", CancelDialog, None,
     [](TestWindow& w) { return w.Run([&] { w.form.HeadsChartSaveClick(); }); }, nullptr, nullptr},
    {"Суточный график: книга", false, "out.xlsx", None, None,
     [](TestWindow& w) { return w.Run([&] { w.form.DaySaveClick(); }); }, nullptr, kNotSaved},
    {"Суточный график: рисунок", true, "out.png", None, None,
     [](TestWindow& w) { return w.Run([&] { w.form.DayPictureClick(); }); }, nullptr, nullptr},
    {"Сохранить график", true, "out_1.png", None, None,
     [](TestWindow& w) { return w.Click(Button::Button9); }, nullptr, nullptr},
    {"Расходные характеристики: рисунок", true, "out.png", None, None,
     [](TestWindow& w) {
       return w.Run([&] {
         SpeedButton1Click(
             w.form.FORM2, [&] { w.form.RequireCurrentView(View::FlowWindow); }, w.dialogs,
             w.pictures);
       });
     },
     nullptr, nullptr},
};
INSTANTIATE_TEST_SUITE_P(Commands, ASaveCommand, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return "c" + std::to_string(info.index); });

TEST(SaveNames, AStationSavedAsTypedGetsXlsxAndOpensAgain) {
  testing::ScratchFolder folder;
  TestWindow w;
  ASSERT_NO_FATAL_FAILURE(testing::MakeEveryView(w, folder));
  w.dialogs.ChooseFileName(folder.Path("станция"), 1);
  ASSERT_FALSE(w.Click(Button::Button13));
  EXPECT_EQ(w.form.stationFile, folder.Path("станция.xlsx"));
  EXPECT_EQ(w.form.Caption(), std::string(kForm1Caption) + " — станция.xlsx");
  w.dialogs.ChooseFileName(folder.Path("станция.xlsx"));
  ASSERT_FALSE(w.Click(Button::Button14));
  EXPECT_EQ(w.form.seNA.Value(), 3);
}

TEST(LoadingAFamily, OverAChangedStationAsksToSaveItFirst) {
  testing::ScratchFolder folder;
  TestWindow w;
  ASSERT_NO_FATAL_FAILURE(testing::MakeEveryView(w, folder));
  w.dialogs.ChooseFileName(folder.Path("станция.xlsx"));
  ASSERT_FALSE(w.Click(Button::Button13));
  w.form.EditCell(InputTable::SG_O, 2, 1, "25");
  w.dialogs.AnswerYesNoCancel(Answer::Cancel);
  ASSERT_FALSE(w.Run([&] { w.form.btFamilyClick(); }));
  EXPECT_EQ(w.dialogs.questions.back(), kStationChangedQuestion);
  EXPECT_EQ(w.dialogs.fileDialogs.back(), FileDialog::SSDlg);  // no family dialog after Cancel
  EXPECT_EQ(w.form.SG_O.Cell(2, 1), "25");
}

}  // namespace
}  // namespace hydro
