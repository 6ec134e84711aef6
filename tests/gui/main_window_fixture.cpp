/*
 * Runs the real form and its window on screen for GUI tests and acts on them the way a user would.
 * The constructor links the progress object to the window, starts the form through the window's
 * dispatcher, then shows and activates the window so key events reach the focused widget. Each
 * helper finds a widget by object name, then clicks it or types into it with QTest events. Table
 * helpers convert table coordinates, headings included, to model indexes by subtracting the
 * table's fixed rows and columns. Readers return text; when a cell or header is missing they
 * return a marker string instead of failing.
 */
#include "main_window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>

namespace hydro::testing {

MainWindowOnScreen::MainWindowOnScreen() {
  progress.SetParentWindow(&window);
  // Start runs inside the window's dispatcher, as the application does it, before the window is
  // shown.
  window.Dispatch([this] { form.Start(); });
  window.show();
  window.activateWindow();
  // Until the window is active, clicks do not move the keyboard focus and typed keys reach no
  // widget.
  EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

MainWindowOnScreen::~MainWindowOnScreen() {
  window.hide();
}

QWidget& MainWindowOnScreen::Control(const char* name) const {
  auto* control = window.findChild<QWidget*>(QString::fromLatin1(name));
  if (control == nullptr) {
    ADD_FAILURE() << "no control " << name;
    // The throw stops the test, since no reference can be returned. Google Test catches the
    // exception, and the failure is already recorded.
    throw std::runtime_error(name);
  }
  return *control;
}

GridView& MainWindowOnScreen::Grid(const char* name) const {
  auto* grid = qobject_cast<GridView*>(&Control(name));
  // A control of the wrong type ends the test through the uncaught exception, which Google Test
  // reports as a failure.
  if (grid == nullptr) throw std::runtime_error(name);
  return *grid;
}

SpinEditWidget& MainWindowOnScreen::Spin(const char* name) const {
  auto* spin = qobject_cast<SpinEditWidget*>(&Control(name));
  if (spin == nullptr) throw std::runtime_error(name);
  return *spin;
}

void MainWindowOnScreen::TypeInto(const char* name, const QString& text) {
  QWidget& control = Control(name);
  QTest::mouseClick(&control, Qt::LeftButton, {}, control.rect().center() - QPoint(10, 0));
  EXPECT_TRUE(control.hasFocus()) << name;
  // Keys go to the focus widget, which can be an inner line edit rather than the named control.
  // Ctrl+A selects all the old text so the typed text replaces it.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(QApplication::focusWidget(), text);
}

void MainWindowOnScreen::TypeIntoCell(const char* name, int col, int row, const QString& text,
                                      bool pressEnter) {
  GridView& grid = Grid(name);
  // Table coordinates minus the fixed rows and columns give the model position: with one heading
  // row and one heading column, cell (2, 1) is model row 0, column 1.
  const QModelIndex index =
      grid.TableModel()->index(row - grid.Table().FixedRows(), col - grid.Table().FixedCols());
  ASSERT_TRUE(index.isValid()) << name << " (" << col << ", " << row << ")";
  grid.scrollTo(index);
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(index).center());
  // The click must make the cell current, or the typed keys would edit another cell.
  ASSERT_EQ(grid.currentIndex(), index);
  QTest::keyClicks(&grid, text.left(1));  // the first key opens the cell's editor
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr) << "no editor opened in " << name;
  QTest::keyClicks(editor, text.mid(1));
  // Without Enter the editor stays open; a later click elsewhere ends the editing.
  if (!pressEnter) return;
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the editor hands its text over from the event loop
}

void MainWindowOnScreen::FocusElsewhere() {
  GridView& results = Grid("SG_2");
  // Point (5, 5) lies inside the read-only results, so the click takes focus from any open editor
  // or input and ends its editing.
  QTest::mouseClick(results.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(QApplication::focusWidget(), &results);
}

void MainWindowOnScreen::ClickButton(Button button) {
  QTest::mouseClick(window.ButtonWidget(button), Qt::LeftButton);
}

void MainWindowOnScreen::ClickTab(int page) {
  QTabBar* tabs = window.Pages()->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
}

void MainWindowOnScreen::ClickRadio(const QString& caption) {
  for (QRadioButton* radio : window.findChildren<QRadioButton*>()) {
    if (radio->text() == caption) {
      // x = 8 aims at the radio's indicator, at half its height.
      QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
      return;
    }
  }
  ADD_FAILURE() << "no radio button " << caption.toStdString();
}

std::string MainWindowOnScreen::Shown(const char* name, int col, int row) const {
  const GridView& grid = Grid(name);
  const QModelIndex index =
      grid.TableModel()->index(row - grid.Table().FixedRows(), col - grid.Table().FixedCols());
  // Heading cells and cells beyond the model give no valid index.
  if (!index.isValid()) return "<not shown>";
  return grid.TableModel()->data(index, Qt::DisplayRole).toString().toStdString();
}

int MainWindowOnScreen::ShownRows(const char* name) const {
  return Grid(name).TableModel()->rowCount();
}

int MainWindowOnScreen::ShownCols(const char* name) const {
  return Grid(name).TableModel()->columnCount();
}

std::string MainWindowOnScreen::Heading(const char* name, Qt::Orientation orientation,
                                        int section) const {
  const GridView& grid = Grid(name);
  const QHeaderView* header =
      orientation == Qt::Horizontal ? grid.horizontalHeader() : grid.verticalHeader();
  // A hidden header has no visible text, even though the model may still supply some.
  if (header->isHidden()) return "<no header>";
  return grid.TableModel()
      ->headerData(section, orientation, Qt::DisplayRole)
      .toString()
      .toStdString();
}

std::set<int> MainWindowOnScreen::EnabledButtons() const {
  std::set<int> on;
  // Buttons are numbered 1 to kButtonCount, and each number is cast to the Button value of the
  // same number.
  for (int b = 1; b <= kButtonCount; ++b)
    if (window.ButtonWidget(static_cast<Button>(b))->isEnabled()) on.insert(b);
  return on;
}

void MainWindowOnScreen::Tick() {
  QTimer* timer = window.ClockTimer();
  // A timer event with the timer's own id, sent straight to the QTimer, fires its timeout at once,
  // without waiting for the clock.
  QTimerEvent tick(timer->timerId());
  QCoreApplication::sendEvent(timer, &tick);
}

std::string MainWindowOnScreen::StatusPanel(int panel) const {
  auto* label = window.findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(panel));
  return label == nullptr ? "<no panel>" : label->text().toStdString();
}

void MainWindowOnScreen::Snapshot(const char* name) {
  const QString folder = qEnvironmentVariable("HYDRO_SCREENSHOTS");
  if (folder.isEmpty()) return;
  // Pending layout and paint events are handled first so the picture shows the latest state.
  QCoreApplication::processEvents();
  EXPECT_TRUE(window.grab().save(QDir(folder).filePath(QString::fromLatin1(name) + ".png")))
      << name;
}

void MainWindowOnScreen::TypeSmallStation() {
  TypeInto("seNA", QStringLiteral("2"));
  TypeInto("seKRV", QStringLiteral("3"));
  TypeInto("seSHVC", QStringLiteral("10"));
  ClickRadio(QStringLiteral("одинаковые"));
  TypeIntoCell("SG_O", 1, 1, QStringLiteral("0"));
  TypeIntoCell("SG_O", 2, 1, QStringLiteral("20"));
  TypeIntoCell("SG_Nap", 1, 1, QStringLiteral("100"));
  // Row 0 holds the power points, rows 1 and 2 the flows of units 1 and 2. The data start at table
  // column 1.
  const char* rows[3][3] = {{"0", "10", "20"}, {"5", "10", "20"}, {"5", "12", "16"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) TypeIntoCell("SG_1", c + 1, r, QString::fromLatin1(rows[r][c]));
  FocusElsewhere();
}

}  // namespace hydro::testing
