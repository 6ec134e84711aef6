#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <set>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/gui/form1_view.h"
#include "app/gui/grid_view.h"
#include "app/gui/qt_progress.h"
#include "app/gui/spin_edit_widget.h"
#include "charts/gui/chart_bitmap.h"
#include "support/fake_clock.h"
#include "support/scripted_dialogs.h"

class QWidget;

namespace hydro::testing {

// The main window on screen over a model with scripted dialogs and a clock
// that stands still, started as the application starts it and active, so
// that the keyboard focus moves as it does for a user. The helpers act
// through the widgets with real mouse and key events.
class MainWindowOnScreen : public ::testing::Test {
 protected:
  MainWindowOnScreen();
  ~MainWindowOnScreen() override;

  // The window's control of that object name; fails the test when missing.
  QWidget& Control(const char* name) const;
  GridView& Grid(const char* name) const;
  SpinEditWidget& Spin(const char* name) const;

  // Clicks into the control, selects its text and types `text`.
  void TypeInto(const char* name, const QString& text);
  // Clicks the cell (col, row) of the table and types `text` into its editor,
  // ending with Enter unless told not to (the editor then stays open).
  // Coordinates are the table's, headings counted.
  void TypeIntoCell(const char* grid, int col, int row, const QString& text,
                    bool pressEnter = true);
  // Clicks into the result table SG_2, away from every input.
  void FocusElsewhere();
  void ClickButton(Button button);
  void ClickTab(int page);
  void ClickRadio(const QString& caption);

  // What a data cell of a table view shows (table coordinates; the cell must
  // not be a heading).
  std::string Shown(const char* grid, int col, int row) const;
  // The rows a view shows below its heading rows, right of its heading columns.
  int ShownRows(const char* grid) const;
  int ShownCols(const char* grid) const;
  // The header text of a heading column (vertical) or of heading rows
  // (horizontal, one line per heading row).
  std::string Heading(const char* grid, Qt::Orientation orientation, int section) const;
  // The numbers of the buttons whose widgets are available.
  std::set<int> EnabledButtons() const;
  // One tick of the status bar's clock.
  void Tick();
  std::string StatusPanel(int panel) const;

  // Saves a picture of the window as <name>.png into the folder that the
  // environment variable HYDRO_SCREENSHOTS names, for a developer to look at;
  // does nothing without it.
  void Snapshot(const char* name);

  // Two units with Pmax 20 (the same limits), step 10, head 100, power points
  // 0, 10, 20 and the flows 5, 10, 20 (unit 1) and 5, 12, 16 (unit 2), typed
  // into the first page. By hand: stage 2 has the levels 40, 30, 20, 10 with
  // least flows 36, 26, 21, 15 and loads of unit 2 of 20, 20, 20, 0.
  void TypeSmallStation();

  ScriptedDialogs dialogs;
  FakeClock clock;
  ChartPictureWriter pictures;
  QtProgress progress{[this](bool running) { window.SetLongCommandRunning(running); }};
  TForm1 form{dialogs, clock, pictures, progress};
  Form1View window{form, pictures};
};

}  // namespace hydro::testing
