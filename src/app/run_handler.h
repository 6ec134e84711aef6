#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/dialogs.h"

namespace hydro {

struct HandlerError {
  std::string kind;     // "EConvertError", ...
  std::string message;  // the error's own message
  std::string detail;   // said below it, when the error gives one
};

// Runs one event handler to its end or to its first error. An error is shown
// by the application's error report (as a box can show it: BoxText) and
// returned as it was raised; the program goes on.
std::optional<HandlerError> RunHandler(Dialogs& dialogs, const std::function<void()>& handler);

}  // namespace hydro
