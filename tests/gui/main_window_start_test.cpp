/*
 * Tests the main window just after it starts, through the MainWindowOnScreen fixture. The first
 * test checks the window's title, its eight page captions, the group box titles and button texts,
 * that only button 1 is enabled, and the headings the first page writes into its tables. The
 * second test fires the clock timer by hand with Tick and sets the fixture clock's date and time
 * between ticks. It checks that status panels 0 and 1 follow the clock, while a computation leaves
 * panels 2 and 3 as they were.
 */
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "main_window_fixture.h"

namespace hydro::testing {
namespace {

using StartedWindow = MainWindowOnScreen;

TEST_F(StartedWindow, ShowsItsCaptionsWithTheFirstPageActiveAndOnlyComputeAvailable) {
  EXPECT_EQ(window.windowTitle().toStdString(), "Распределение нагрузки между агрегатами ГЭС");
  const char* tabs[] = {"Прямой ход",    "Обратный ход",   "Результаты расчетов", "Графики",
                        "Зоны и ремонт", "Режимная карта", "Суточный график",     "Анализ работы"};
  ASSERT_EQ(window.Pages()->count(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(window.Pages()->tabText(i).toStdString(), tabs[i]);
  EXPECT_EQ(window.Pages()->currentIndex(), 0);

  // Each object name must resolve to a QGroupBox; otherwise the cast yields null and the ASSERT
  // stops the test at that name.
  const std::pair<const char*, const char*> groups[] = {
      {"GroupBox1", "Число аг.(CT)"},
      {"GroupBox6", "Точки замера"},
      {"GroupBox3", "Операции"},
      {"GroupBox2", "Расходные характеристики агрегатов"},
      {"GroupBox5", "Входные данные"},
      {"rbKO", "Ограничения"},
      {"GroupBox11", "Тип ввода данных"},
      {"GroupBox12", "Максимальный напор"},
      {"GroupBox10", "Ограничения по мощности"},
      {"GroupBox4", "Результаты"},
      {"GroupBox7", "Распределяемая мощность"},
      {"GroupBox8", "Операции"},
      {"GroupBox9", "Результаты"},
  };
  for (const auto& [name, caption] : groups) {
    auto* group = qobject_cast<QGroupBox*>(&Control(name));
    ASSERT_NE(group, nullptr) << name;
    EXPECT_EQ(group->title().toStdString(), caption) << name;
  }

  // Indexed by button number minus one: Button1 and Button5 are both "Вычислить", and Button12 is
  // "Рабочие характеристики".
  const char* buttons[] = {"Вычислить",
                           "Очистить",
                           "Сохранить",
                           "График",
                           "Вычислить",
                           "Очистить",
                           "Сохранить",
                           "Загрузить",
                           "Сохранить график",
                           "Настроить оси X и Y",
                           "Расходные характеристики",
                           "Рабочие характеристики"};
  for (int b = 1; b <= kButtonCount; ++b)
    EXPECT_EQ(window.ButtonWidget(static_cast<Button>(b))->text().toStdString(), buttons[b - 1])
        << "Button" << b;
  // EnabledButtons reports button numbers, so {1} means only Button1 can be clicked at start.
  EXPECT_EQ(EnabledButtons(), (std::set<int>{1}));

  // The first page's show handler wrote the headings.
  EXPECT_EQ(Heading("SG_2", Qt::Horizontal, 0), "P0э");
  EXPECT_EQ(Heading("SG_2", Qt::Horizontal, 3), "КПД");
  EXPECT_EQ(Shown("SG_1", 0, 0), "Номер агрегата");
  EXPECT_EQ(Heading("SG_O", Qt::Vertical, 0), "Номер агрегата");
  EXPECT_EQ(Shown("SG_O", 1, 0), "Pmin");
  EXPECT_EQ(Heading("SG_Nap", Qt::Vertical, 0), "№");
  EXPECT_EQ(Shown("SG_Nap", 1, 0), "H (м)");
}

TEST_F(StartedWindow, TheClockWritesDateAndTimeAtEachTickAndNothingElseWritesTheStatusBar) {
  EXPECT_TRUE(window.ClockTimer()->isActive());
  EXPECT_EQ(window.ClockTimer()->interval(), 1000);
  // Panels 0 to 2 are empty before any tick, while panel 3 already holds text, which is kept to
  // compare after the computation.
  for (int panel = 0; panel < 3; ++panel) EXPECT_EQ(StatusPanel(panel), "") << panel;
  const std::string mark = StatusPanel(3);
  EXPECT_FALSE(mark.empty());

  // Tick fires the timer directly, so the test does not wait out the 1000 ms interval.
  Tick();
  EXPECT_EQ(StatusPanel(0), clock.date);
  EXPECT_EQ(StatusPanel(1), clock.time);
  // Changing the clock between ticks shows the panels are rewritten at every tick, not only the
  // first.
  clock.date = "02.02.2024";
  clock.time = "00:00:01";
  Tick();
  EXPECT_EQ(StatusPanel(0), "02.02.2024");
  EXPECT_EQ(StatusPanel(1), "00:00:01");

  // After a computation and another tick, panel 2 stays empty and panel 3 is unchanged, so neither
  // Button1's handler nor the tick writes them.
  TypeSmallStation();
  ClickButton(Button::Button1);
  Tick();
  EXPECT_EQ(StatusPanel(2), "");
  EXPECT_EQ(StatusPanel(3), mark);
}

}  // namespace
}  // namespace hydro::testing
