// Every view made from a pass or from the inputs belongs to what it was made
// from: after each kind of change it is marked and its save refused (with
// what to press), or it is gone with the results it showed, or, untouched by
// the change, it still saves. Opening another station leaves nothing of the
// one before current.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/heads_chart_command.h"
#include "support/every_view.h"

namespace hydro {
namespace {

using testing::TestWindow;

// The views every_view.h builds; the analysis of a log is checked on its page.
constexpr int kViews = 7;
const View kAllViews[kViews] = {View::Charts,       View::FlowWindow,     View::WorkingWindow,
                                View::Distribution, View::OperatingChart, View::HeadsChart,
                                View::DayPlan};

// What a view's save does after the change.
enum class Outcome {
  Saves,    // the view is current: its dialog comes (and is cancelled)
  Refused,  // marked on screen; its save refused with the text
  Shut,     // marked on screen; its save command unavailable
  Gone,     // cleared with the results: no mark, its save does nothing
};
struct Expected {
  Outcome outcome;
  const char* text = nullptr;  // the refusal
};

struct Change {
  const char* name;
  std::function<void(TestWindow&)> make;
  Expected views[kViews];  // in the order of kAllViews
};

const char* StaleText(View view) {
  return TextsOf(view).stale;
}

// Runs the save of a view; the dialogs it should come to are cancelled.
std::optional<HandlerError> Save(TestWindow& w, View view, bool expectDialogs) {
  TForm1& f = w.form;
  switch (view) {
    case View::Charts:
      if (expectDialogs) w.dialogs.CancelFileDialog();
      return w.Click(Button::Button9);
    case View::FlowWindow:
    case View::WorkingWindow: {
      if (expectDialogs) w.dialogs.CancelFileDialog();
      const TChartWindow& window =
          view == View::FlowWindow ? static_cast<TChartWindow&>(f.FORM2) : f.FORM3;
      return w.Run([&] {
        SpeedButton1Click(
            window, [&] { f.RequireCurrentView(view); }, w.dialogs, w.pictures);
      });
    }
    case View::Distribution:
      if (expectDialogs) w.dialogs.AnswerConfirm(false);
      return w.Click(Button::Button7);
    case View::OperatingChart:
      if (expectDialogs) w.dialogs.CancelFileDialog();
      return w.Run([&] { f.OperatingChartSaveClick(); });
    case View::HeadsChart:
      if (expectDialogs) {
        w.dialogs.CancelFileDialog();
        w.dialogs.CancelFileDialog();
      }
      return w.Run([&] { f.HeadsChartSaveClick(); });
    case View::DayPlan:
      if (expectDialogs) w.dialogs.CancelFileDialog();
      return w.Run([&] { f.DaySaveClick(); });
  }
  return std::nullopt;
}

class AfterAChange : public ::testing::TestWithParam<Change> {
 protected:
  testing::ScratchFolder folder;
  TestWindow w;
};

TEST_P(AfterAChange, EachViewIsMarkedAndRefusedOrGoneOrStillSaves) {
  ASSERT_NO_FATAL_FAILURE(testing::MakeEveryView(w, folder));
  for (const View view : kAllViews) {
    EXPECT_EQ(w.form.ViewNow(view), ViewState::Current) << static_cast<int>(view);
    EXPECT_EQ(w.form.ViewMarkNow(view), "") << static_cast<int>(view);
  }
  GetParam().make(w);
  for (int i = 0; i < kViews; ++i) {
    const View view = kAllViews[i];
    const Expected& expected = GetParam().views[i];
    SCOPED_TRACE("view " + std::to_string(i));
    const std::size_t asked = w.dialogs.fileDialogs.size() + w.dialogs.questions.size();
    const std::optional<HandlerError> error = Save(w, view, expected.outcome == Outcome::Saves);
    const bool dialogShown = w.dialogs.fileDialogs.size() + w.dialogs.questions.size() > asked;
    const std::string mark = w.form.ViewMarkNow(view);
    switch (expected.outcome) {
      case Outcome::Saves:
        EXPECT_FALSE(error) << error->message;
        EXPECT_TRUE(dialogShown);
        EXPECT_EQ(mark, "");
        break;
      case Outcome::Refused:
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, "EResultsOutOfDate");
        EXPECT_EQ(error->message, expected.text);
        EXPECT_FALSE(dialogShown);
        EXPECT_NE(mark, "");
        break;
      case Outcome::Shut:
      case Outcome::Gone:
        EXPECT_FALSE(error) << error->message;
        EXPECT_FALSE(dialogShown);
        EXPECT_EQ(mark.empty(), expected.outcome == Outcome::Gone);
        EXPECT_EQ(w.form.ViewIsMade(view), expected.outcome == Outcome::Shut);
        break;
    }
  }
  EXPECT_TRUE(w.pictures.saved.empty());
}

void EditALimit(TestWindow& w) {
  ASSERT_FALSE(w.Run([&] {
    w.form.EditCell(InputTable::SG_O, 2, 1, "25");
    w.form.LeaveTable(InputTable::SG_O);
  }));
}

constexpr Expected kSaves{Outcome::Saves};
constexpr Expected kChangedSinceThePass{Outcome::Refused, kInputsChangedText};
constexpr Expected kUnfinished{Outcome::Refused, kPassUnfinishedText};
constexpr Expected kShut{Outcome::Shut};
constexpr Expected kGone{Outcome::Gone};
const Expected kHeadsOld{Outcome::Refused, kHeadsChartOutOfDate};
const Expected kDayOld{Outcome::Refused, TextsOf(View::DayPlan).stale};
Expected OlderPass(View view) {
  return {Outcome::Refused, StaleText(view)};
}

const Change kChanges[] = {
    {"a limit edited",
     EditALimit,
     {kChangedSinceThePass, kChangedSinceThePass, kChangedSinceThePass, kChangedSinceThePass,
      kChangedSinceThePass, kHeadsOld, kDayOld}},
    {"a limit edited and computed again",
     [](TestWindow& w) {
       EditALimit(w);
       ASSERT_FALSE(w.Click(Button::Button1));
     },
     {OlderPass(View::Charts), OlderPass(View::FlowWindow), OlderPass(View::WorkingWindow),
      OlderPass(View::Distribution), OlderPass(View::OperatingChart), kHeadsOld, kDayOld}},
    {"a pass stopped part way",
     [](TestWindow& w) {
       w.form.LeaveTable(InputTable::SG_O);
       w.progress.stopWhen = [](const auto&) { return true; };
       ASSERT_TRUE(w.Click(Button::Button1));
       w.progress.stopWhen = nullptr;
     },
     {kUnfinished, kUnfinished, kUnfinished, kUnfinished, kUnfinished, kSaves, kSaves}},
    {"the day edited",
     [](TestWindow& w) {
       w.form.daySchedule.power[1] = "25";
       w.form.daySchedule.InputsChanged();
     },
     {kSaves, kSaves, kSaves, kSaves, kSaves, kSaves,
      Expected{Outcome::Refused, TextsOf(View::DayPlan).ownChanged}}},
    {"another station opened",
     [](TestWindow& w) {
       w.dialogs.AnswerYesNoCancel(Answer::No);
       w.dialogs.ChooseFileName(std::string(HYDRO_SOURCE_DIR) + "/examples/sample_station.xlsx");
       const std::optional<HandlerError> error = w.Click(Button::Button14);
       ASSERT_FALSE(error) << error->message;
     },
     {kShut, kChangedSinceThePass, kChangedSinceThePass, kGone, kGone, kGone, kGone}},
    {"everything cleared",
     [](TestWindow& w) { ASSERT_FALSE(w.Click(Button::Button2)); },
     {kShut, kChangedSinceThePass, kChangedSinceThePass, kGone, kGone, kHeadsOld, kDayOld}},
};
INSTANTIATE_TEST_SUITE_P(Changes, AfterAChange, ::testing::ValuesIn(kChanges),
                         [](const auto& info) {
                           std::string name;
                           for (const char c : std::string(info.param.name))
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           return name;
                         });

TEST(OpeningAStation, LeavesNothingOfTheStationBeforeOnTheTables) {
  testing::ScratchFolder folder;
  TestWindow w;
  ASSERT_NO_FATAL_FAILURE(testing::MakeEveryView(w, folder));
  TForm1& f = w.form;
  ASSERT_NE(f.SG_2.Cell(0, 2), "");
  ASSERT_NE(f.SG_3.Cell(1, 1), "");
  ASSERT_NE(f.owner.FindComponent("STG2"), nullptr);
  w.dialogs.AnswerYesNoCancel(Answer::No);
  w.dialogs.ChooseFileName(std::string(HYDRO_SOURCE_DIR) + "/examples/sample_station.xlsx");
  const std::optional<HandlerError> error = w.Click(Button::Button14);
  ASSERT_FALSE(error) << error->message;
  EXPECT_EQ(f.SG_2.Cell(0, 2), "");
  EXPECT_EQ(f.SG_3.Cell(1, 1), "");
  EXPECT_EQ(f.owner.FindComponent("STG1"), nullptr);
  EXPECT_EQ(f.owner.FindComponent("STG2"), nullptr);
  EXPECT_FALSE(f.operatingChart.Chart());
  EXPECT_FALSE(f.headsChart);
  EXPECT_EQ(f.HeadsChartText, "");
  EXPECT_FALSE(f.daySchedule.Result());
  f.ShowResultsState();
  EXPECT_EQ(f.ResultsCaption, "Результаты");
  EXPECT_EQ(f.DistributionCaption, "Результаты");
  // The new station computes and its views are current again.
  ASSERT_FALSE(w.Click(Button::Button1));
  ASSERT_FALSE(w.Click(Button::Button4));
  EXPECT_EQ(f.ViewNow(View::Charts), ViewState::Current);
}

TEST(ResultsOfSG3, AreMarkedOnceOlderThanThePass) {
  testing::ScratchFolder folder;
  TestWindow w;
  ASSERT_NO_FATAL_FAILURE(testing::MakeEveryView(w, folder));
  TForm1& f = w.form;
  f.ShowResultsState();
  EXPECT_EQ(f.DistributionCaption, "Результаты");
  ASSERT_FALSE(w.Run([&] {
    f.EditCell(InputTable::SG_Nap, 1, 1, "68");  // the family gives the flows at 68 m
    f.LeaveTable(InputTable::SG_Nap);
  }));
  ASSERT_FALSE(w.Click(Button::Button1));
  f.ShowResultsState();
  EXPECT_EQ(f.ResultsCaption, "Результаты");  // SG_2 is the new pass's
  EXPECT_EQ(f.DistributionCaption, "Результаты: устарели");
  const std::optional<HandlerError> error = w.Click(Button::Button5);  // from the new pass
  ASSERT_FALSE(error) << error->message;
  f.ShowResultsState();
  EXPECT_EQ(f.DistributionCaption, "Результаты");
  EXPECT_EQ(f.ViewMarkNow(View::Distribution), "");
}

}  // namespace
}  // namespace hydro
