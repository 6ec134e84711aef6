#pragma once

#include <functional>
#include <optional>
#include <set>

#include "app/form1.h"
#include "app/run_handler.h"
#include "support/fake_clock.h"
#include "support/recorded_pictures.h"
#include "support/scripted_dialogs.h"

namespace hydro::testing {

// The main window as the application starts it, with scripted dialogs and a
// clock that stands still.
struct TestWindow {
  TestWindow() { form.Start(); }

  // Runs an event as the event loop does: an error goes to the error report.
  std::optional<HandlerError> Run(const std::function<void()>& event) {
    return RunHandler(dialogs, event);
  }

  // The numbers of the available buttons.
  std::set<int> Enabled() const {
    std::set<int> on;
    for (int b = 1; b <= kButtonCount; ++b)
      if (form.buttons.IsEnabled(static_cast<Button>(b))) on.insert(b);
    return on;
  }

  ScriptedDialogs dialogs;
  FakeClock clock;
  RecordedPictures pictures;
  TForm1 form{dialogs, clock, pictures};
};

}  // namespace hydro::testing
