#pragma once

#include <array>

namespace hydro {

// The twelve command buttons of the main window, numbered as on the form.
enum class Button {
  Button1 = 1,  // "Вычислить", forward pass
  Button2,      // "Очистить", everything
  Button3,      // "Сохранить", forward results
  Button4,      // "График"
  Button5,      // "Вычислить", backward pass
  Button6,      // "Очистить", distribution
  Button7,      // "Сохранить", distribution
  Button8,      // "Загрузить"
  Button9,      // "Сохранить график"
  Button10,     // "Настроить оси X и Y"
  Button11,     // "Расходные характеристики"
  Button12,     // "Рабочие характеристики"
  Button13,     // "Сохранить станцию…"
  Button14,     // "Открыть станцию…"
};
// The buttons whose availability the commands change (Button1 ... Button12);
// the station commands after them are always available.
inline constexpr int kButtonCount = 12;
inline constexpr int kAllButtonCount = 14;

// Which commands are available. Every change a handler makes is one of the
// transitions below, so that the whole table stands in one place; a handler
// that stops on an error makes none of the changes of its end.
class Availability {
 public:
  Availability();  // only Button1 at start

  bool IsEnabled(Button b) const { return Index(b) >= kButtonCount || enabled_[Index(b)]; }

  // seNAChange, seKRVChange, seSHVCChange, the table exits, Button8Click.
  void InputChanged();
  // Button1Click at its end.
  void ForwardPassDone();
  // eRMChange, on every change of the text.
  void PowerTextChanged(bool empty);
  // Button5Click at its end.
  void BackwardPassDone();
  // Button2Click at its end (after eRM was emptied).
  void AllCleared();
  // Button6Click at its end.
  void DistributionCleared();
  // Button3Click and Button7Click at their ends, whatever the way out.
  void ForwardResultsSaveEnded();
  void DistributionSaveEnded();
  // CheckBoxClick.
  void InputModeChosen(bool fromFile);
  // Button4Click: the first part before the tab switch, the second after it.
  void ChartsDrawn();
  void ChartsShown();
  // Button10Click at its end.
  void AxesWidened();

 private:
  static int Index(Button b) { return static_cast<int>(b) - 1; }
  void Set(Button b, bool on) { enabled_[Index(b)] = on; }

  std::array<bool, kButtonCount> enabled_{};
};

}  // namespace hydro
