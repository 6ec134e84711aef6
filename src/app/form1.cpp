/*
 * The main window's model: the constructor makes its design-time tables in owner, and each event
 * method turns a user action into the matching handler. Events that change the station's inputs
 * set inputsChanged. Freshness rests on InputPrintNow, a print of the inputs that is recomputed
 * only when a table revision, a setting or a repair mark differs from the cache. ResultsNow,
 * ViewNow and the Require checks compare that print with the stamps taken when results or views
 * were made.
 */
#include "app/form1.h"

#include "app/zone_table.h"

namespace hydro {
namespace {

// The table belongs to owner, and the returned reference stays valid as long as owner does. owner
// is declared before the table references in TForm1, so it is built first, which the constructor's
// initializers rely on.
TextTable& DesignTable(Owner& owner, std::string_view name, int cols, int rows, int fixedCols,
                       int fixedRows, int colWidth, bool editable, std::string_view parent) {
  TextTable& t = CreateNamedTable(owner, name, cols, rows, fixedCols, fixedRows);
  t.display.DefaultColWidth = colWidth;
  t.display.Editable = editable;
  t.display.Parent = std::string(parent);
  return t;
}

}  // namespace

// SG_Z starts with its heading row and one blank row below it (2 rows, 1 fixed). SG_2 likewise has
// one fixed heading row.
TForm1::TForm1(Dialogs& dialogs, Clock& clock, ChartPictures& pictures, Progress& progress)
    : SG_1(DesignTable(owner, "SG_1", 1, 1, 0, 0, 120, true, "GroupBox2")),
      SG_O(DesignTable(owner, "SG_O", 3, 1, 1, 0, 120, true, "GroupBox10")),
      SG_Nap(DesignTable(owner, "SG_Nap", 2, 1, 1, 0, 90, true, "GroupBox12")),
      SG_2(DesignTable(owner, "SG_2", 4, 2, 0, 1, 75, false, "GroupBox4")),
      SG_3(DesignTable(owner, "SG_3", 3, 1, 1, 0, 200, false, "GroupBox9")),
      STG_P(DesignTable(owner, "STG_P", 16, 2, 0, 0, 64, false, "Panel5")),
      STG_Q(DesignTable(owner, "STG_Q", 16, 2, 0, 0, 64, false, "Panel5")),
      SG_Z(DesignTable(owner, "SG_Z", kZoneCols, 2, 0, 1, 110, true, "GroupBox14")),
      dialogs(dialogs),
      clock(clock),
      pictures(pictures),
      progress(progress) {
  WriteZoneHeadings(SG_Z);
}

// ActivePage already equals TabSheet1 here, so ShowPage would return at once; the show handler is
// therefore called directly.
void TForm1::Start() {
  ActivePage = TabSheet1;
  TabSheet1Show();
}

// seSHVC, and any value outside the enum, ends at the return after the switch; TableOf does the
// same with SG_Z.
SpinEdit& TForm1::SpinOf(Spin spin) {
  switch (spin) {
    case Spin::seNA:
      return seNA;
    case Spin::seKRV:
      return seKRV;
    case Spin::seSHVC:
      break;
  }
  return seSHVC;
}

TextTable& TForm1::TableOf(InputTable table) {
  switch (table) {
    case InputTable::SG_1:
      return SG_1;
    case InputTable::SG_O:
      return SG_O;
    case InputTable::SG_Nap:
      return SG_Nap;
    case InputTable::SG_Z:
      break;
  }
  return SG_Z;
}

void TForm1::RunSpinChange(Spin spin) {
  switch (spin) {
    case Spin::seNA:
      return seNAChange();
    case Spin::seKRV:
      return seKRVChange();
    case Spin::seSHVC:
      return seSHVCChange();
  }
}

// A refused text returns false and changes nothing. Text that is accepted but unchanged returns
// true without running the handler. inputsChanged is set before the handler runs.
bool TForm1::SetSpinText(Spin spin, std::string_view text) {
  SpinEdit& edit = SpinOf(spin);
  if (!edit.Accepts(text)) return false;
  if (edit.SetText(text)) {
    inputsChanged = true;
    RunSpinChange(spin);
  }
  return true;
}

// TextOnLeave is the text after clamping; the handler runs only when the clamped text differs from
// what was shown.
void TForm1::LeaveSpin(Spin spin) {
  SpinEdit& edit = SpinOf(spin);
  if (edit.SetText(edit.TextOnLeave())) {
    inputsChanged = true;
    RunSpinChange(spin);
  }
}

void TForm1::LeaveTable(InputTable table) {
  switch (table) {
    case InputTable::SG_1:
      return SG_1Exit();
    case InputTable::SG_O:
      return SG_OExit();
    case InputTable::SG_Nap:
      return SG_NapExit();
    case InputTable::SG_Z:
      return SG_ZExit();
  }
}

void TForm1::EditCell(InputTable table, int col, int row, std::string_view text) {
  TableOf(table).SetCell(col, row, text);
  inputsChanged = true;
  // A manual edit of SG_1 takes the family out of use, since SG_1 would no longer hold the
  // family's derived flows.
  if (table == InputTable::SG_1 && family) DropFamily("расходы изменены вручную");
}

// An unchanged text runs no handler. The power text does not set inputsChanged, unlike the spins,
// the tables and rbKO.
void TForm1::SetPowerText(std::string_view text) {
  if (text == eRM) return;
  eRM = std::string(text);
  eRMChange();
}

void TForm1::ChooseLimitsMode(int itemIndex) {
  if (itemIndex == rbKO) return;
  rbKO = itemIndex;
  inputsChanged = true;
  rbKOClick();
}

void TForm1::SetCheckBox(bool checked) {
  if (checked == CheckBox) return;
  CheckBox = checked;
  CheckBoxClick();
}

// Choosing the page already shown runs nothing. Pages other than 1, 2 and 4 only change
// ActivePage.
void TForm1::ShowPage(int page) {
  if (page == ActivePage) return;
  ActivePage = page;
  switch (page) {
    case TabSheet1:
      return TabSheet1Show();
    case TabSheet2:
      return TabSheet2Show();
    case TabSheet4:
      return TabSheet4Show();
    default:
      return;
  }
}

bool TForm1::Click(Button button) {
  // A disabled button returns false without running anything; a handler's exception passes through
  // to the caller.
  if (!buttons.IsEnabled(button)) return false;
  switch (button) {
    case Button::Button1:
      Button1Click();
      break;
    case Button::Button2:
      Button2Click();
      break;
    case Button::Button5:
      Button5Click();
      break;
    case Button::Button6:
      Button6Click();
      break;
    case Button::Button3:
      Button3Click();
      break;
    case Button::Button4:
      Button4Click();
      break;
    case Button::Button7:
      Button7Click();
      break;
    case Button::Button8:
      Button8Click();
      break;
    case Button::Button9:
      Button9Click();
      break;
    case Button::Button10:
      Button10Click();
      break;
    case Button::Button11:
      Button11Click();
      break;
    case Button::Button12:
      Button12Click();
      break;
    case Button::Button13:
      Button13Click();
      break;
    case Button::Button14:
      Button14Click();
      break;
  }
  return true;
}

PassInputs TForm1::Inputs() const {
  return {seNA.Value(), seKRV.Value(), seSHVC.Value(), rbKO,        SG_1,
          SG_O,         SG_Nap,        &SG_Z,          &RepairMarks};
}

// For example, changing seKRV from 5 to 6 changes settings[1], so the next call computes
// InputPrint again. Calls with nothing changed return the cached print.
std::uint64_t TForm1::InputPrintNow() {
  const PassInputs in = Inputs();
  const std::array<std::uint64_t, 4> revisions{SG_1.Revision(), SG_O.Revision(), SG_Nap.Revision(),
                                               SG_Z.Revision()};
  const std::array<int, 4> settings{in.N, in.M, in.h, in.mode};
  if (!printCache_.valid || printCache_.revisions != revisions ||
      printCache_.settings != settings || printCache_.repairMarks != RepairMarks) {
    printCache_.print = InputPrint(in);
    printCache_.revisions = revisions;
    printCache_.settings = settings;
    printCache_.repairMarks = RepairMarks;
    printCache_.valid = true;
  }
  return printCache_.print;
}

ResultsState TForm1::ResultsNow() {
  return freshness.State(InputPrintNow());
}

void TForm1::RequireCurrentResults() {
  RefuseUnlessCurrent(ResultsNow());
}

std::uint64_t TForm1::OwnRevision(View view) const {
  return view == View::DayPlan ? daySchedule.InputsRevision() : 0;
}

void TForm1::ViewMade(View view) {
  // Only the day plan has its own revision, taken from the day's inputs; every other view stamps
  // 0, so only the input print can make it stale.
  viewStamps_[static_cast<int>(view)] = freshness.Stamp(InputPrintNow(), OwnRevision(view));
}

ViewState TForm1::ViewNow(View view) {
  return freshness.StateOf(viewStamps_[static_cast<int>(view)], TextsOf(view).fromPass,
                           InputPrintNow(), OwnRevision(view));
}

void TForm1::RequireCurrentView(View view) {
  // For a view of a pass, stale or unfinished results are reported first, before the view's own
  // stamp is checked.
  if (TextsOf(view).fromPass) RequireCurrentResults();
  RefuseUnlessCurrent(view, ViewNow(view));
}

void TForm1::ShowResultsState() {
  const ResultsState state = ResultsNow();
  const std::string note = ResultsNote(state);
  // The unreachable-levels note shows only while the results are current and ResultsNote has
  // nothing to say.
  StatusBar[2] = note.empty() && state == ResultsState::Current ? unreachableNote : note;
  ResultsCaption = state == ResultsState::Changed      ? "Результаты: устарели"
                   : state == ResultsState::Unfinished ? "Результаты: не завершены"
                                                       : "Результаты";
  // The distribution caption shows only two states, current or out of date; ResultsCaption above
  // distinguishes unfinished results.
  DistributionCaption =
      ViewNow(View::Distribution) == ViewState::Current ? "Результаты" : "Результаты: устарели";
}

void TForm1::TimerTimer() {
  StatusBar[0] = clock.ShortDate();
  StatusBar[1] = clock.LongTime();
}

}  // namespace hydro
