/*
 * Holds the enabled flags of Button1 to Button12 and changes them only through named transitions,
 * one for each handler event. Each transition sets a fixed set of buttons without reading their
 * current state, so repeating a transition changes nothing.
 */
#include "app/availability.h"

namespace hydro {

Availability::Availability() {
  Set(Button::Button1, true);
}

void Availability::InputChanged() {
  Set(Button::Button1, true);
}

void Availability::ForwardPassDone() {
  Set(Button::Button2, true);
  Set(Button::Button3, true);
  Set(Button::Button4, true);
  // Button1 stays off after a forward pass until InputChanged or AllCleared turns it on again.
  Set(Button::Button1, false);
}

void Availability::PowerTextChanged(bool empty) {
  // Button5 follows the power text: empty text turns it off, any text turns it on.
  Set(Button::Button5, !empty);
}

void Availability::BackwardPassDone() {
  Set(Button::Button6, true);
  Set(Button::Button7, true);
}

void Availability::AllCleared() {
  // Button1 and Button8 are not in this list; Button8 keeps what InputModeChosen last set.
  for (Button b :
       {Button::Button2, Button::Button3, Button::Button4, Button::Button5, Button::Button6,
        Button::Button7, Button::Button9, Button::Button10, Button::Button11, Button::Button12})
    Set(b, false);
  Set(Button::Button1, true);
}

void Availability::DistributionCleared() {
  Set(Button::Button6, false);
  Set(Button::Button7, false);
}

void Availability::ForwardResultsSaveEnded() {
  Set(Button::Button3, false);
}

void Availability::DistributionSaveEnded() {
  Set(Button::Button7, false);
}

void Availability::InputModeChosen(bool fromFile) {
  Set(Button::Button8, fromFile);
}

void Availability::ChartsDrawn() {
  Set(Button::Button10, true);
  Set(Button::Button11, true);
  Set(Button::Button12, true);
}

void Availability::ChartsShown() {
  Set(Button::Button9, true);
}

void Availability::AxesWidened() {
  Set(Button::Button10, false);
}

}  // namespace hydro
