/*
 * Checks, row by row, which numbered commands of the main window are enabled after one event. Each
 * Row gives a setup step, which is called directly on a fresh TestWindow, then an event, which
 * runs inside w.Run, then the exact set of command numbers expected to be enabled afterwards. A
 * single parameterised test drives every row, and each test is named after its row's description.
 * A separate test checks that Button4 moves to the charts page only when drawing succeeds and
 * gives each chart one series per unit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "support/small_station.h"
#include "support/test_window.h"

namespace hydro {
namespace {

using testing::TestWindow;

// The small station after a forward pass: only Button2, Button3 and Button4
// are available.
void AfterAForwardPass(TForm1& f) {
  testing::EnterSmallStation(f);
  // Button1 runs the forward pass on the entered station; the "forward pass done" row expects this
  // to leave exactly 2, 3 and 4.
  f.Click(Button::Button1);
}

// A flow that is no number stops the forward pass at its read.
void SpoilAFlow(TForm1& f) {
  // The cell is column 2, row 2 of SG_1 (column first, as in the other tests), a flow of unit 2;
  // "x" makes Button1 fail when it reads it.
  f.EditCell(InputTable::SG_1, 2, 2, "x");
  // Leaving SG_1 fires its exit event as a user would; per the SG_1Exit row this makes Button1
  // available again.
  f.LeaveTable(InputTable::SG_1);
}

struct Row {
  // Only the letters and digits of this text form the generated test name, so no two rows may
  // reduce to the same name.
  const char* what;
  std::function<void(TForm1&)> before;  // brings the window to the state
  std::function<void(TForm1&)> event;   // the event under test
  std::set<int> enabled;                // available afterwards
};

// Used as `before` for a fresh window, and as `event` when a row checks the starting state.
void Nothing(TForm1&) {}

// Holds no state; each test builds its own TestWindow.
class AvailabilityTable : public ::testing::TestWithParam<Row> {};

TEST_P(AvailabilityTable, EventLeavesTheseCommandsAvailable) {
  TestWindow w;
  // Setup is called directly; only the event under test goes through w.Run.
  GetParam().before(w.form);
  w.Run([&] { GetParam().event(w.form); });
  // The whole set is compared, so an extra enabled command fails the row just as a missing one
  // does.
  EXPECT_EQ(w.Enabled(), GetParam().enabled);
}

// Rows to note: a conversion error in Button1 keeps whatever was enabled before it, spin and table
// changes re-enable Button1 but rbKOClick does not, a power text enables Button5, and clicking an
// unavailable command changes nothing.
const Row kRows[] = {
    {"start", Nothing, Nothing, {1}},
    {"forward pass done", Nothing, AfterAForwardPass, {2, 3, 4}},
    {"Button1Click with no units and no points",
     Nothing,
     [](TForm1& f) { f.Click(Button::Button1); },
     {2, 3, 4}},
    {"Button1Click stopping on a conversion error",
     [](TForm1& f) {
       // The station is entered but no pass has run, so only Button1 is available before the
       // failing click.
       testing::EnterSmallStation(f);
       SpoilAFlow(f);
     },
     [](TForm1& f) { f.Click(Button::Button1); },
     {1}},
    {"Button1Click stopping on a conversion error after a pass",
     [](TForm1& f) {
       // A pass is completed first, so the row shows that Button1's error keeps the commands of
       // that earlier pass.
       AfterAForwardPass(f);
       SpoilAFlow(f);
     },
     [](TForm1& f) { f.Click(Button::Button1); },
     {1, 2, 3, 4}},
    {"seNAChange",
     AfterAForwardPass,
     [](TForm1& f) { f.SetSpinText(Spin::seNA, "3"); },
     {1, 2, 3, 4}},
    {"seKRVChange",
     AfterAForwardPass,
     [](TForm1& f) { f.SetSpinText(Spin::seKRV, "5"); },
     {1, 2, 3, 4}},
    {"seSHVCChange",
     AfterAForwardPass,
     [](TForm1& f) { f.SetSpinText(Spin::seSHVC, "5"); },
     {1, 2, 3, 4}},
    {"leaving a spin edit unchanged",
     AfterAForwardPass,
     [](TForm1& f) { f.LeaveSpin(Spin::seNA); },
     {2, 3, 4}},
    {"SG_1Exit",
     AfterAForwardPass,
     [](TForm1& f) { f.LeaveTable(InputTable::SG_1); },
     {1, 2, 3, 4}},
    {"SG_OExit",
     AfterAForwardPass,
     [](TForm1& f) { f.LeaveTable(InputTable::SG_O); },
     {1, 2, 3, 4}},
    {"SG_NapExit",
     AfterAForwardPass,
     [](TForm1& f) { f.LeaveTable(InputTable::SG_Nap); },
     {1, 2, 3, 4}},
    {"rbKOClick", AfterAForwardPass, [](TForm1& f) { f.ChooseLimitsMode(1); }, {2, 3, 4}},
    {"page shows",
     AfterAForwardPass,
     [](TForm1& f) {
       // Visiting the pages in turn, and ending on the first, leaves the commands as the pass left
       // them.
       f.ShowPage(TabSheet2);
       f.ShowPage(TabSheet4);
       f.ShowPage(TabSheet1);
     },
     {2, 3, 4}},
    {"clock tick", AfterAForwardPass, [](TForm1& f) { f.TimerTimer(); }, {2, 3, 4}},
    {"eRMChange to text, before any pass", Nothing, [](TForm1& f) { f.SetPowerText("5"); }, {1, 5}},
    {"eRMChange to empty",
     [](TForm1& f) { f.SetPowerText("5"); },
     [](TForm1& f) { f.SetPowerText(""); },
     {1}},
    {"Button5Click",
     AfterAForwardPass,
     [](TForm1& f) {
       // A numeric power enables Button5, and the successful split then adds 6 and 7.
       f.SetPowerText("40");
       f.Click(Button::Button5);
     },
     {2, 3, 4, 5, 6, 7}},
    {"Button5Click stopping on an error",
     AfterAForwardPass,
     [](TForm1& f) {
       // A letter O stands in place of the zero, so the power cannot be read: 5 stays enabled, but
       // 6 and 7 never appear.
       f.SetPowerText("4O");
       f.Click(Button::Button5);
     },
     {2, 3, 4, 5}},
    {"Button6Click",
     [](TForm1& f) {
       // A finished distribution gives Button6 something to clear; the row expects 5, 6 and 7 to
       // go and the pass commands to stay.
       AfterAForwardPass(f);
       f.SetPowerText("40");
       f.Click(Button::Button5);
     },
     [](TForm1& f) { f.Click(Button::Button6); },
     {2, 3, 4}},
    {"Button2Click",
     [](TForm1& f) {
       AfterAForwardPass(f);
       f.SetPowerText("40");
       f.Click(Button::Button5);
       // The charts are marked drawn and shown directly in the availability state, with no
       // drawing, so Button2 faces almost every command enabled.
       f.buttons.ChartsDrawn();
       f.buttons.ChartsShown();
     },
     [](TForm1& f) { f.Click(Button::Button2); },
     {1}},
    {"Button2Click keeps Button8",
     [](TForm1& f) {
       AfterAForwardPass(f);
       // Checking the box enables Button8, and the row expects Button2 to keep it.
       f.SetCheckBox(true);
     },
     [](TForm1& f) { f.Click(Button::Button2); },
     {1, 8}},
    {"CheckBoxClick checked",
     AfterAForwardPass,
     [](TForm1& f) { f.SetCheckBox(true); },
     {2, 3, 4, 8}},
    {"CheckBoxClick unchecked",
     [](TForm1& f) { f.SetCheckBox(true); },
     [](TForm1& f) { f.SetCheckBox(false); },
     {1}},
    {"seNAChange stopping at a negative count",
     AfterAForwardPass,
     [](TForm1& f) { f.SetSpinText(Spin::seNA, "-1"); },
     {2, 3, 4}},
    {"seKRVChange stopping without units",
     [](TForm1& f) { f.buttons.ForwardPassDone(); },
     [](TForm1& f) { f.SetSpinText(Spin::seKRV, "2"); },
     {2, 3, 4}},
    {"click on an unavailable button", Nothing, [](TForm1& f) { f.Click(Button::Button6); }, {1}},
    {"Button4Click",
     AfterAForwardPass,
     [](TForm1& f) { f.Click(Button::Button4); },
     {2, 3, 4, 9, 10, 11, 12}},
    {"Button4Click stopping on a cell that is no number",
     AfterAForwardPass,
     [](TForm1& f) {
       // Column 1, row 0 of SG_1 is the first power point; "P" is no number, so drawing fails and
       // none of 9 to 12 appears.
       f.EditCell(InputTable::SG_1, 1, 0, "P");
       f.Click(Button::Button4);
     },
     {2, 3, 4}},
    {"Button10Click",
     [](TForm1& f) {
       AfterAForwardPass(f);
       // Button4 draws the charts and enables 9 to 12 before the Button10 event.
       f.Click(Button::Button4);
     },
     [](TForm1& f) { f.Click(Button::Button10); },
     {2, 3, 4, 9, 11, 12}},
    {"Button11Click and Button12Click",
     [](TForm1& f) {
       AfterAForwardPass(f);
       f.Click(Button::Button4);
     },
     [](TForm1& f) {
       // The row expects neither command to change what is available.
       f.Click(Button::Button11);
       f.Click(Button::Button12);
     },
     {2, 3, 4, 9, 10, 11, 12}},
};

INSTANTIATE_TEST_SUITE_P(Rows, AvailabilityTable, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           // Turns, for example, "seNAChange stopping at a negative count" into
                           // "seNAChangestoppingatanegativecount", since gtest names allow no
                           // spaces or punctuation.
                           std::string name;
                           // The cast to unsigned char keeps std::isalnum defined for bytes of
                           // UTF-8 text.
                           for (const char* p = info.param.what; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

TEST(Button4Click, SwitchesToTheChartsPageOnlyWhenTheDrawingSucceeds) {
  TestWindow w;
  AfterAForwardPass(w.form);
  w.form.EditCell(InputTable::SG_1, 1, 0, "P");
  w.Run([&] { w.form.Click(Button::Button4); });
  // Drawing failed on "P", so the page stays on TabSheet1.
  EXPECT_EQ(w.form.ActivePage, TabSheet1);
  w.form.EditCell(InputTable::SG_1, 1, 0, "0");
  w.Run([&] { w.form.Click(Button::Button4); });
  // With the point set to "0", drawing succeeds and the page switches to TabSheet4.
  EXPECT_EQ(w.form.ActivePage, TabSheet4);
  // Each chart carries one series per unit, as counted by seNA.
  EXPECT_EQ(w.form.Chart1.SeriesCount(), w.form.seNA.Value());
  EXPECT_EQ(w.form.Chart2.SeriesCount(), w.form.seNA.Value());
}

}  // namespace
}  // namespace hydro
