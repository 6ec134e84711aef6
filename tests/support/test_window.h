#pragma once

#include <functional>
#include <optional>
#include <set>

#include "app/form1.h"
#include "app/run_handler.h"
#include "support/fake_clock.h"
#include "support/recorded_pictures.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_progress.h"

namespace hydro::testing {

// The main window as the application starts it, with scripted dialogs, a
// clock that stands still and a progress window that the test answers.
struct TestWindow {
  TestWindow() { form.Start(); }

  // Runs an event as the event loop does: an error goes to the error report.
  std::optional<HandlerError> Run(const std::function<void()>& event) {
    return RunHandler(dialogs, event);
  }
  // Clicks the button the same way.
  std::optional<HandlerError> Click(Button b) {
    return Run([&] { form.Click(b); });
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
  ScriptedProgress progress;
  TForm1 form{dialogs, clock, pictures, progress};
};

}  // namespace hydro::testing
