// The progress window on screen: modal over the main window while a long
// command runs, with the step, a bar and "Отмена".
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "app/pass_progress.h"
#include "app/save_progress.h"
#include "main_window_fixture.h"
#include "support/test_window.h"
#include "support/window_station.h"
#include "tables/errors.h"

namespace hydro::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kUnits = 5;

StationInput Station() {
  return SmoothStation(kUnits, 300, 1, 1);
}

// What the progress window showed, looked at from the event loop.
struct Seen {
  QString title;
  QStringList steps;
  bool modal = false;
  QString cancelCaption;
  int barValue = -1;
};

void Look(const QtProgress& progress, Seen& seen) {
  QDialog* window = progress.Window();
  if (window == nullptr || !window->isVisible()) return;
  seen.title = window->windowTitle();
  seen.modal = QApplication::activeModalWidget() == window;
  const QString step = window->findChild<QLabel*>(QStringLiteral("progressStep"))->text();
  // The window may show before the first step reaches it.
  if (!step.isEmpty() && (seen.steps.isEmpty() || seen.steps.back() != step)) seen.steps << step;
  seen.cancelCaption = window->findChild<QPushButton*>(QStringLiteral("progressCancel"))->text();
  seen.barValue = window->findChild<QProgressBar*>(QStringLiteral("progressBar"))->value();
}

void ClickCancel(const QtProgress& progress) {
  auto* cancel = progress.Window()->findChild<QPushButton*>(QStringLiteral("progressCancel"));
  QTest::mouseClick(cancel, Qt::LeftButton);
}

class ProgressWindow : public MainWindowOnScreen {};

// "Отмена" pressed in the window at the start of stage 3 leaves the tables,
// arrays and buttons that an error at the start of stage 3 leaves; while the
// pass runs, the clock ticks and no other event reaches the window's model.
TEST_F(ProgressWindow, PassCancelledFromTheWindowLeavesWhatAnErrorThereLeaves) {
  window.Dispatch([this] { EnterStation(form, Station()); });
  ClickButton(Button::Button1);
  ASSERT_TRUE(dialogs.errorReports.empty());
  window.Dispatch([this] { form.LeaveTable(InputTable::SG_O); });
  const std::set<int> before = EnabledButtons();

  progress.SetTiming({0ms, 0ms});
  Seen seen;
  bool clicked = false;
  bool otherEventRan = false;
  bool clockTicked = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    Look(progress, seen);
    if (clicked || seen.steps.isEmpty() || seen.steps.back() != "Этап 3 из 5") return;
    window.Dispatch([&] { otherEventRan = true; });
    const int readings = clock.readings;
    Tick();
    clockTicked = clock.readings > readings && StatusPanel(1) == clock.time;
    Snapshot("progress_window");
    clicked = true;
    ClickCancel(progress);
  });
  watch.start(0);
  ClickButton(Button::Button1);
  watch.stop();

  EXPECT_EQ(seen.title, QString::fromUtf8(kForwardPassTitle));
  EXPECT_TRUE(seen.modal);
  EXPECT_EQ(seen.cancelCaption, QStringLiteral("Отмена"));
  EXPECT_EQ(seen.steps.mid(0, 2), (QStringList{"Этап 2 из 5", "Этап 3 из 5"}));
  EXPECT_EQ(seen.barValue, 250);  // one stage of four done
  ASSERT_TRUE(clicked);
  EXPECT_FALSE(otherEventRan);
  EXPECT_TRUE(clockTicked);
  EXPECT_EQ(progress.Window(), nullptr);
  ASSERT_FALSE(dialogs.errorReports.empty());
  EXPECT_EQ(dialogs.errorReports.back(), ErrorReportText("Расчёт прерван пользователем"));
  EXPECT_EQ(EnabledButtons(), before);

  TestWindow failed;  // the same passes, the second stopped by an error at stage 3
  EnterStation(failed.form, Station());
  ASSERT_EQ(failed.Click(Button::Button1), std::nullopt);
  failed.form.EditCell(InputTable::SG_O, 2, 3, "1E9");
  failed.form.LeaveTable(InputTable::SG_O);
  ASSERT_EQ(failed.Click(Button::Button1)->kind, "ETooManyLevels");
  EXPECT_TRUE(SamePassState(failed.form, form));
}

TEST_F(ProgressWindow, DoesNotShowForACommandShorterThanHalfASecond) {
  window.Dispatch([this] { EnterStation(form, SmoothStation(3, 20, 1, 1)); });
  bool shown = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] { shown = shown || progress.Window(); });
  watch.start(0);
  ClickButton(Button::Button1);
  watch.stop();
  EXPECT_FALSE(shown);
  EXPECT_EQ(EnabledButtons(), (std::set<int>{2, 3, 4}));
}

// Work run aside goes on another thread while the window takes the click;
// its reports show, and "Отмена" reaches it.
TEST_F(ProgressWindow, WorkAsideIsShownAndStopped) {
  progress.SetTiming({0ms, 10ms});
  Seen seen;
  QString stoppingText;
  bool clicked = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    Look(progress, seen);
    if (clicked || seen.barValue != 500) return;
    clicked = true;
    ClickCancel(progress);
    stoppingText = progress.Window()->findChild<QLabel*>(QStringLiteral("progressStep"))->text();
  });
  watch.start(1);
  bool elsewhere = false;
  progress.Begin(kSaveTitle);
  progress.RunAside([&] {
    elsewhere = QThread::currentThread() != QApplication::instance()->thread();
    while (progress.Report(kWritingCells, 0.5)) std::this_thread::sleep_for(1ms);
  });
  progress.End();
  watch.stop();

  EXPECT_TRUE(elsewhere);
  EXPECT_EQ(seen.title, QString::fromUtf8(kSaveTitle));
  EXPECT_TRUE(seen.modal);
  EXPECT_EQ(seen.steps.front(), QString::fromUtf8(kWritingCells));
  EXPECT_EQ(stoppingText, QString::fromUtf8(kStoppingText));
  EXPECT_EQ(progress.Window(), nullptr);

  progress.Begin(kSaveTitle);
  EXPECT_THROW(progress.RunAside([] { throw std::runtime_error("disk"); }), std::runtime_error);
  progress.End();
}

}  // namespace
}  // namespace hydro::testing
