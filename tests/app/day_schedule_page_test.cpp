// The page "Суточный график" without widgets: the day its tables make, the
// repair windows as the user writes them, and the refusals of what is no day.
#include "app/day_schedule_page.h"

#include <gtest/gtest.h>

#include "support/scripted_progress.h"
#include "tables/errors.h"

namespace hydro {
namespace {

DaySchedulePage ThreeIntervals() {
  DaySchedulePage page;
  page.SetUnitCount(2);
  page.SetIntervalCount(3);
  page.minutes = 30;
  page.power = {"100", "200,5", "300.25"};
  page.labels = {"", " 00:30 ", ""};
  page.units[1].runningBefore = true;
  page.units[1].repairWindows = "1, 3";
  return page;
}

TEST(DaySchedulePage, TheTablesMakeTheDay) {
  const DayProfile day = ThreeIntervals().Profile();
  EXPECT_EQ(day.minutes, 30);
  EXPECT_EQ(day.power, (std::vector<double>{100, 200.5, 300.25}));
  EXPECT_EQ(day.labels, (std::vector<std::string>{"", "00:30", ""}));
  EXPECT_TRUE(day.reserve.empty());
  EXPECT_EQ(day.runningBefore, (std::vector<bool>{false, true}));
  EXPECT_EQ(day.repair, (std::vector<std::vector<bool>>{{}, {true, false, true}}));

  // Back into the tables, and the windows as the user reads them.
  DaySchedulePage again;
  again.SetUnitCount(2);
  again.TakeProfile(day);
  EXPECT_EQ(again.power, (std::vector<std::string>{"100", "200,5", "300,25"}));
  EXPECT_EQ(again.units[1].repairWindows, "1, 3");
  EXPECT_EQ(RepairWindowText({false, true, true, true, false, true}), "2-4, 6");
  EXPECT_EQ(RepairWindowMarks(" 2 - 4 ,6", 1, 6),
            (std::vector<bool>{false, true, true, true, false, true}));
}

TEST(DaySchedulePage, WhatIsNoDayIsRefusedNamingTheRowOrTheUnit) {
  const struct {
    const char* what;
    void (*change)(DaySchedulePage&);
    const char* says;
  } cases[] = {
      {"no intervals", [](DaySchedulePage& p) { p.SetIntervalCount(0); },
       "нет ни одного интервала"},
      {"a power missing", [](DaySchedulePage& p) { p.power[1] = " "; },
       "не указано: строка 2, мощность"},
      {"a power no number", [](DaySchedulePage& p) { p.power[2] = "3x"; },
       "строка 3, мощность — «3x» не число"},
      {"a reserve negative", [](DaySchedulePage& p) { p.reserve[0] = "-5"; },
       "строка 1, резерв — «-5»: нужно число не меньше 0"},
      {"a window past the day", [](DaySchedulePage& p) { p.units[0].repairWindows = "2-4"; },
       "ремонтное окно агрегата 1 «2-4»: интервалы от 1 до 3"},
      {"a window backwards", [](DaySchedulePage& p) { p.units[1].repairWindows = "3-2"; },
       "ремонтное окно агрегата 2 «3-2»: последний интервал раньше первого"},
      {"a window of words", [](DaySchedulePage& p) { p.units[0].repairWindows = "утро"; },
       "ремонтное окно агрегата 1 «утро»: нужны номера интервалов"},
  };
  for (const auto& c : cases) {
    DaySchedulePage page = ThreeIntervals();
    c.change(page);
    std::string message;
    try {
      page.Profile();
    } catch (const EDayPlanError& e) {
      message = e.Message();
    }
    EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
  }
}

Station TwoUnits() {
  Station station;
  station.step = 10;
  station.limitsMode = 0;
  station.powerPoints = {0, 10, 20};
  station.units.resize(2);
  station.units[0].flow = {5, 10, 20};
  station.units[1].flow = {5, 12, 16};
  for (StationUnit& u : station.units) {
    u.pmax = 20;
    u.head = 100;
  }
  return station;
}

// The window refuses a plan older than the page's inputs by their revision
// (the table of views and changes in view_freshness_test).
TEST(DaySchedulePage, TheStartCostsGoIntoThePlanAndAnEditMovesTheRevision) {
  const Station station = TwoUnits();
  DaySchedulePage page;
  page.SetUnitCount(2);
  page.SetIntervalCount(2);
  page.power = {"40", "10"};
  page.units[0].startCost = 1000;
  NoProgress progress;
  page.Plan(station, progress);
  ASSERT_TRUE(page.Result());
  // The start costs go into the plan: both units start at 40, unit 1 costing 1000.
  EXPECT_EQ(page.Result()->plan.startWater, 1000);
  const std::uint64_t planned = page.InputsRevision();
  page.power[1] = "20";
  page.InputsChanged();
  EXPECT_NE(page.InputsRevision(), planned);
  page.ClearPlan();
  EXPECT_FALSE(page.Result());
  EXPECT_FALSE(page.CanSave());
}

// "Отмена" in the progress window stops the planning and leaves the plan
// shown before; the window shows the page's caption and its step.
TEST(DaySchedulePage, CancelLeavesThePlanShownBefore) {
  DaySchedulePage page;
  page.SetUnitCount(2);
  page.SetIntervalCount(2);
  page.power = {"40", "10"};
  testing::ScriptedProgress progress;
  page.Plan(TwoUnits(), progress);
  ASSERT_TRUE(page.Result());
  EXPECT_EQ(progress.titles, (std::vector<std::string>{kDayScheduleTitle}));
  ASSERT_FALSE(progress.reports.empty());
  EXPECT_EQ(progress.reports.back().step, kDayPlanning);
  EXPECT_EQ(progress.runsAside, 1);
  const std::uint64_t shown = page.Revision();

  page.power = {"10", "20"};
  page.InputsChanged();
  progress.stopWhen = [](const testing::ScriptedProgress::Shown&) { return true; };
  EXPECT_THROW(page.Plan(TwoUnits(), progress), ECancelled);
  EXPECT_FALSE(progress.running);
  EXPECT_EQ(page.Revision(), shown);
  EXPECT_EQ(page.Result()->power, (std::vector<double>{40, 10}));
}

}  // namespace
}  // namespace hydro
