// Results belong to the inputs they were computed from: once an input the
// forward pass read has changed, or the last pass stopped part way, every
// command that reads the results refuses, and the window says so.
#include "app/results_freshness.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/chart_picture_commands.h"
#include "support/small_station.h"
#include "support/station.h"
#include "support/test_window.h"
#include "support/window_station.h"
#include "workbook/read/workbook_reader.h"

namespace hydro {
namespace {

using testing::TestWindow;

// A folder of its own for the files a test saves, removed with it.
struct Scratch {
  // mkdtemp replaces the trailing six X's of `pattern` in place and creates that folder, so
  // `pattern` must be writable and end with them.
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "freshnessXXXXXX").string();
    dir = mkdtemp(pattern.data());
  }
  // Removing the whole tree takes every file a test saved into the folder with it.
  ~Scratch() { std::filesystem::remove_all(dir); }
  std::string File(const std::string& name) const { return (dir / name).string(); }
  std::filesystem::path dir;
};

// The small station computed, 40 distributed.
struct ComputedStation : ::testing::Test {
  // Each test starts from results that are current: the forward pass runs (Button1), then 40 is
  // distributed on the second page (Button5). The last check fails the test early if the fixture
  // state is not what the tests assume.
  ComputedStation() {
    testing::EnterSmallStation(f);
    EXPECT_EQ(w.Click(Button::Button1), std::nullopt);
    f.ShowPage(TabSheet2);
    f.SetPowerText("40");
    EXPECT_EQ(w.Click(Button::Button5), std::nullopt);
    EXPECT_EQ(f.SG_3.Cell(1, 2), "20");
  }

  // The command is refused with `text`, changing nothing in SG_3.
  void ExpectRefused(Button b, const char* text) {
    // Cell (1,1) is overwritten with a marker before the click, so a refused command that still
    // rewrote SG_3 would show up. The old text is put back afterwards, so the next call in the
    // same loop starts from the computed table.
    const std::string before(f.SG_3.Cell(1, 1));
    f.SG_3.SetCell(1, 1, "unchanged");
    const std::optional<HandlerError> error = w.Click(b);
    // The streamed button number names which button of the calling loop was not refused.
    ASSERT_TRUE(error.has_value()) << "Button" << static_cast<int>(b);
    EXPECT_EQ(error->kind, "EResultsOutOfDate");
    EXPECT_EQ(error->message, text);
    EXPECT_EQ(f.SG_3.Cell(1, 1), "unchanged");
    f.SG_3.SetCell(1, 1, before);
  }

  // Declared before `f`, so the form exists when the reference is bound and when the constructor
  // body uses both.
  TestWindow w;
  TForm1& f = w.form;
};

// `what` becomes the test's name through the generator below; `change` edits one input that the
// forward pass read.
struct InputChange {
  const char* what;
  std::function<void(TForm1&)> change;
};

class AnInputChanged : public ComputedStation, public ::testing::WithParamInterface<InputChange> {};

// The charts are drawn and both chart windows opened first, so that every command checked below is
// enabled and could act if it were not refused. Before the change, status bar field 2 is empty and
// the caption is plain.
TEST_P(AnInputChanged, EveryCommandOnTheResultsRefusesUntilTheNextPass) {
  f.ShowPage(TabSheet1);
  ASSERT_EQ(w.Click(Button::Button4), std::nullopt);   // the charts drawn, their commands on
  ASSERT_EQ(w.Click(Button::Button11), std::nullopt);  // the chart windows open
  ASSERT_EQ(w.Click(Button::Button12), std::nullopt);
  f.ShowResultsState();
  EXPECT_EQ(f.StatusBar[2], "");
  EXPECT_EQ(f.ResultsCaption, "Результаты");

  // ShowResultsState must be called again after the change; the note and caption are read only
  // from what it last showed.
  GetParam().change(f);
  f.ShowResultsState();
  EXPECT_EQ(f.StatusBar[2], kInputsChangedNote);
  EXPECT_EQ(f.ResultsCaption, "Результаты: устарели");
  EXPECT_EQ(f.ResultsNow(), ResultsState::Changed);
  // Each of these buttons reads the results, so each gets the same inputs-changed text and leaves
  // SG_3 untouched.
  for (Button b : {Button::Button5, Button::Button3, Button::Button7, Button::Button4,
                   Button::Button9, Button::Button11, Button::Button12})
    ExpectRefused(b, kInputsChangedText);
  // The operating-chart build has no Button value, so w.Run calls its handler directly and returns
  // the error it raised.
  const auto chart = w.Run([&] { f.OperatingChartBuildClick(); });  // "Режимная карта"
  ASSERT_TRUE(chart);
  EXPECT_EQ(chart->message, kInputsChangedText);
  // FORM2 and FORM3 are paired with the view each must prove current before its picture is saved.
  const std::pair<const TChartWindow*, View> windows[] = {{&f.FORM2, View::FlowWindow},
                                                          {&f.FORM3, View::WorkingWindow}};
  for (const auto& [window, view] : windows) {
    // The picture buttons of the chart windows, which still show the old charts.
    const auto picture = w.Run([&, view = view, window = window] {
      SpeedButton1Click(
          *window, [&] { f.RequireCurrentView(view); }, w.dialogs, w.pictures);
    });
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->message, kInputsChangedText);
  }
  // The refusal must come before the save asks its replace question or writes a picture.
  EXPECT_TRUE(w.dialogs.questions.empty()) << "a save asked before it was refused";
  EXPECT_TRUE(w.pictures.saved.empty());
}

// Every entry changes a different input of the pass: a limit cell, a head, a flow, a power point,
// a spin edit, the limits mode, a forbidden zone or a repair mark.
const InputChange kChanges[] = {
    {"unit 1's Pmax", [](TForm1& f) { f.EditCell(InputTable::SG_O, 2, 1, "30"); }},
    {"Pmin", [](TForm1& f) { f.EditCell(InputTable::SG_O, 1, 1, "5"); }},
    {"a head", [](TForm1& f) { f.EditCell(InputTable::SG_Nap, 1, 1, "90"); }},
    {"a flow", [](TForm1& f) { f.EditCell(InputTable::SG_1, 2, 1, "11"); }},
    {"a power point", [](TForm1& f) { f.EditCell(InputTable::SG_1, 3, 0, "30"); }},
    {"the step", [](TForm1& f) { f.SetSpinText(Spin::seSHVC, "5"); }},
    {"the points", [](TForm1& f) { f.SetSpinText(Spin::seKRV, "2"); }},
    {"the units", [](TForm1& f) { f.SetSpinText(Spin::seNA, "1"); }},
    {"the limits mode", [](TForm1& f) { f.ChooseLimitsMode(1); }},
    {"a forbidden zone",
     [](TForm1& f) {
       // The zone takes three cells of one SG_Z row, so the change is only complete after the
       // third edit.
       f.EditCell(InputTable::SG_Z, 0, 1, "1");
       f.EditCell(InputTable::SG_Z, 1, 1, "5");
       f.EditCell(InputTable::SG_Z, 2, 1, "15");
     }},
    {"a repair mark", [](TForm1& f) { f.SetRepairMark(2, true); }},
};
// Parameter names may hold only letters and digits, so everything else is dropped; for example
// "unit 1's Pmax" becomes "unit1sPmax". The cast to unsigned char keeps isalnum defined for bytes
// above 127.
INSTANTIATE_TEST_SUITE_P(Inputs, AnInputChanged, ::testing::ValuesIn(kChanges),
                         [](const auto& info) {
                           std::string name;
                           for (const char c : std::string(info.param.what))
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           return name;
                         });

// Loading characteristics from a workbook (check box on, confirm, file chosen, Button8) counts as
// an input change like a typed edit.
TEST_F(ComputedStation, ALoadOfCharacteristicsMakesTheResultsOutOfDate) {
  f.ShowPage(TabSheet1);
  f.SetCheckBox(true);
  w.dialogs.AnswerConfirm(true);
  w.dialogs.ChooseFileName(std::string(HYDRO_SOURCE_DIR) + "/examples/station4.xlsx");
  ASSERT_EQ(w.Click(Button::Button8), std::nullopt);
  ExpectRefused(Button::Button5, kInputsChangedText);
}

// Freshness compares the inputs with those of the last pass rather than setting a flag on each
// edit. Setting Pmax back to 20 therefore makes the results Current again.
TEST_F(ComputedStation, AChangeUndoneAndAnotherPassMakeTheResultsCurrentAgain) {
  f.EditCell(InputTable::SG_O, 2, 1, "100000");
  EXPECT_EQ(f.ResultsNow(), ResultsState::Changed);
  f.EditCell(InputTable::SG_O, 2, 1, "20");
  EXPECT_EQ(f.ResultsNow(), ResultsState::Current);  // the same inputs as computed

  // A real change, followed by a new pass, clears the note and lets the distribution run again.
  f.EditCell(InputTable::SG_Nap, 1, 1, "50");
  f.LeaveTable(InputTable::SG_Nap);
  f.ShowPage(TabSheet1);
  ASSERT_EQ(w.Click(Button::Button1), std::nullopt);
  f.ShowResultsState();
  EXPECT_EQ(f.StatusBar[2], "");
  f.ShowPage(TabSheet2);
  EXPECT_EQ(w.Click(Button::Button5), std::nullopt);
}

// After the new pass, SG_3 still holds the split of the earlier one. The distribution save is
// refused with the Distribution view's stale text, not the inputs-changed text.
TEST_F(ComputedStation, TheSplitOfAnEarlierPassIsNotSavedAsTheNewOne) {
  f.ShowPage(TabSheet1);
  f.EditCell(InputTable::SG_Nap, 1, 1, "50");
  f.LeaveTable(InputTable::SG_Nap);
  ASSERT_EQ(w.Click(Button::Button1), std::nullopt);
  ExpectRefused(Button::Button7, TextsOf(View::Distribution).stale);
}

// 45 is refused, so the split of 40 stays in SG_3. The save must write 40 (row 0) and its split
// (row 3), not the 45 still typed in the power field.
TEST_F(ComputedStation, TheDistributionSaveWritesThePowerThatWasDistributed) {
  const Scratch scratch;
  f.SetPowerText("45");  // no level: refused, SG_3 keeps the split of 40
  ASSERT_TRUE(w.Click(Button::Button5).has_value());
  ASSERT_EQ(f.SG_3.Cell(1, 2), "20");
  w.dialogs.AnswerConfirm(true);
  w.dialogs.ChooseFileName(scratch.File("split.xlsx"));
  ASSERT_EQ(w.Click(Button::Button7), std::nullopt);
  ASSERT_EQ(w.dialogs.informations.back().text, "Ваши результаты успешно сохранены!");
  const SheetValues saved = ReadFirstSheet(scratch.File("split.xlsx"));
  EXPECT_EQ(saved.At(0, 1).number, 40);
  EXPECT_EQ(saved.At(3, 1).number, 20);
}

TEST(StoppedPass, TheBackwardPassSaysThePassDidNotFinishAndSG2NamesTheStageItHolds) {
  TestWindow w;
  TForm1& f = w.form;
  testing::EnterStation(f, testing::SmoothStation(5, 300, 1, 1));
  // The scripted progress cancels the pass once it shows stage 3's step. SG_2 then keeps stage 2:
  // headings P2э and Q2э, and 600 level rows plus 2.
  w.progress.stopWhen = [](const testing::ScriptedProgress::Shown& shown) {
    return shown.step == "Этап 3 из 5";
  };
  ASSERT_TRUE(w.Click(Button::Button1).has_value());  // cancelled at stage 3's start
  EXPECT_EQ(f.SG_2.Cell(0, 0), "P2э");
  EXPECT_EQ(f.SG_2.Cell(1, 0), "Q2э");
  EXPECT_EQ(f.SG_2.Cell(2, 0), "P2(P2э)");
  EXPECT_EQ(f.SG_2.RowCount(), 600 + 2);  // the levels of stage 2
  f.ShowResultsState();
  EXPECT_EQ(f.StatusBar[2], kPassUnfinishedNote);
  EXPECT_EQ(f.ResultsCaption, "Результаты: не завершены");

  f.ShowPage(TabSheet2);
  f.SetPowerText("600");
  const std::optional<HandlerError> error = w.Click(Button::Button5);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->message, kPassUnfinishedText);
  // The refusal text must not mention the internal STG table name.
  EXPECT_EQ(error->message.find("STG"), std::string::npos);

  // The next pass that ends makes them current, and SG_2 names its stage.
  w.progress.stopWhen = nullptr;
  f.LeaveTable(InputTable::SG_O);
  ASSERT_EQ(w.Click(Button::Button1), std::nullopt);
  EXPECT_EQ(f.SG_2.Cell(0, 0), "P5э");
  EXPECT_EQ(w.Click(Button::Button5), std::nullopt);
}

// A first pass with 3 units ends. The unit count is then changed to 4 and a flow cell is made
// unreadable ("x"), so the second pass fails before any stage. SG_2 goes back to the heading of
// the completed pass, and the results count as Unfinished.
TEST(StoppedPass, AnErrorBeforeTheStagesLeavesSG2NamingTheEarlierPass) {
  TestWindow w;
  TForm1& f = w.form;
  testing::EnterStation(f, testing::SmoothStation(3, 30, 10, 10));
  ASSERT_EQ(w.Click(Button::Button1), std::nullopt);
  f.SetSpinText(Spin::seNA, "4");  // SG_2's heading now reads P4э, its rows stage 3
  testing::EnterStation(f, testing::SmoothStation(4, 30, 10, 10));
  f.EditCell(InputTable::SG_1, 2, 3, "x");
  const std::optional<HandlerError> error = w.Click(Button::Button1);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(f.SG_2.Cell(0, 0), "P3э");
  EXPECT_EQ(f.ResultsNow(), ResultsState::Unfinished);
}

}  // namespace
}  // namespace hydro
