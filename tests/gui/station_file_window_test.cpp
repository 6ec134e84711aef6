// The station file's commands on screen: at the right of the page tabs on the
// first page only; opening a station fills the window and names it in the
// title; closing over changed inputs asks first.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <filesystem>

#include "main_window_fixture.h"

namespace hydro::testing {
namespace {

using StationOnScreen = MainWindowOnScreen;

const std::string kSample = std::string(HYDRO_SOURCE_DIR) + "/examples/sample_station.xlsx";

TEST_F(StationOnScreen, OpenedFromTheFirstPageFillsTheWindowAndNamesIt) {
  QPushButton* open = window.ButtonWidget(Button::Button14);
  QPushButton* save = window.ButtonWidget(Button::Button13);
  EXPECT_EQ(open->text().toStdString(), "Открыть станцию…");
  EXPECT_EQ(save->text().toStdString(), "Сохранить станцию…");
  EXPECT_TRUE(open->isVisible());
  // On the first page under the results, inside the window, below the page
  // tabs, and every tab whole in view beside them.
  const QRect place(open->mapTo(&window, QPoint(0, 0)),
                    save->mapTo(&window, QPoint(0, 0)) + QPoint(save->width(), save->height()));
  const QTabBar* tabs = window.Pages()->tabBar();
  EXPECT_LE(place.right(), window.width());
  EXPECT_GT(place.top(), tabs->mapTo(&window, QPoint(0, tabs->height())).y());
  const QWidget* results = window.findChild<QWidget*>(QStringLiteral("GroupBox4"));
  ASSERT_NE(results, nullptr);
  EXPECT_GE(place.top(), results->mapTo(&window, QPoint(0, results->height())).y());
  for (int tab = 0; tab < tabs->count(); ++tab) {
    const QRect rect = tabs->tabRect(tab);
    EXPECT_TRUE(tabs->rect().contains(rect)) << tab;
    EXPECT_LE(tabs->mapTo(&window, rect.topRight()).x(), window.width()) << tab;
  }
  EXPECT_EQ(window.windowTitle().toStdString(), "Распределение нагрузки между агрегатами ГЭС");

  dialogs.ChooseFileName(kSample);
  ClickButton(Button::Button14);
  EXPECT_TRUE(dialogs.errorReports.empty());
  EXPECT_EQ(window.windowTitle().toStdString(),
            "Распределение нагрузки между агрегатами ГЭС — sample_station.xlsx");
  EXPECT_EQ(Spin("seNA").findChild<QLineEdit*>()->text().toStdString(), "4");
  EXPECT_EQ(Shown("SG_1", 16, 0), "150000");
  EXPECT_EQ(Shown("SG_O", 2, 3), "120000");
  EXPECT_EQ(Shown("SG_Nap", 1, 4), "85");
  EXPECT_TRUE(EnabledButtons().count(1));
  Snapshot("station_opened");

  ClickButton(Button::Button1);
  Snapshot("station_computed");
  ClickTab(TabSheet2);
  EXPECT_FALSE(open->isVisible());  // the first page's commands
  ClickTab(TabSheet1);
  EXPECT_TRUE(open->isVisible());
}

TEST_F(StationOnScreen, ClosingOverChangedInputsAsksFirst) {
  TypeInto("seNA", QStringLiteral("2"));
  dialogs.AnswerYesNoCancel(Answer::Cancel);
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  dialogs.AnswerYesNoCancel(Answer::No);
  EXPECT_TRUE(window.close());
  EXPECT_EQ(dialogs.questions.size(), 2u);
}

}  // namespace
}  // namespace hydro::testing
