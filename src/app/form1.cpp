#include "app/form1.h"

namespace hydro {
namespace {

TextTable& DesignTable(Owner& owner, std::string_view name, int cols, int rows, int fixedCols,
                       int fixedRows, int colWidth, bool editable, std::string_view parent) {
  TextTable& t = CreateNamedTable(owner, name, cols, rows, fixedCols, fixedRows);
  t.display.DefaultColWidth = colWidth;
  t.display.Editable = editable;
  t.display.Parent = std::string(parent);
  return t;
}

}  // namespace

TForm1::TForm1(Dialogs& dialogs, Clock& clock, ChartPictures& pictures, Progress& progress)
    : SG_1(DesignTable(owner, "SG_1", 1, 1, 0, 0, 120, true, "GroupBox2")),
      SG_O(DesignTable(owner, "SG_O", 3, 1, 1, 0, 120, true, "GroupBox10")),
      SG_Nap(DesignTable(owner, "SG_Nap", 2, 1, 1, 0, 90, true, "GroupBox12")),
      SG_2(DesignTable(owner, "SG_2", 4, 2, 0, 1, 75, false, "GroupBox4")),
      SG_3(DesignTable(owner, "SG_3", 3, 1, 1, 0, 200, false, "GroupBox9")),
      STG_P(DesignTable(owner, "STG_P", 16, 2, 0, 0, 64, false, "Panel5")),
      STG_Q(DesignTable(owner, "STG_Q", 16, 2, 0, 0, 64, false, "Panel5")),
      dialogs(dialogs),
      clock(clock),
      pictures(pictures),
      progress(progress) {}

void TForm1::Start() {
  ActivePage = TabSheet1;
  TabSheet1Show();
}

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
      break;
  }
  return SG_Nap;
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

bool TForm1::SetSpinText(Spin spin, std::string_view text) {
  SpinEdit& edit = SpinOf(spin);
  if (!edit.Accepts(text)) return false;
  if (edit.SetText(text)) {
    inputsChanged = true;
    RunSpinChange(spin);
  }
  return true;
}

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
  }
}

void TForm1::EditCell(InputTable table, int col, int row, std::string_view text) {
  TableOf(table).SetCell(col, row, text);
  inputsChanged = true;
  if (table == InputTable::SG_1 && family) DropFamily("расходы изменены вручную");
}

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

void TForm1::TimerTimer() {
  StatusBar[0] = clock.ShortDate();
  StatusBar[1] = clock.LongTime();
}

}  // namespace hydro
