/*
 * Runs one handler and catches, in this order, the program's Exception, std::bad_alloc and any
 * other std::exception. It shows one error report and returns what it caught.
 */
#include "app/run_handler.h"

#include <new>

#include "app/box_text.h"
#include "tables/errors.h"

namespace hydro {

std::optional<HandlerError> RunHandler(Dialogs& dialogs, const std::function<void()>& handler) {
  HandlerError error;
  try {
    handler();
    return std::nullopt;
  } catch (const Exception& e) {
    error = {e.Kind(), e.Message(), e.Detail()};
  } catch (const std::bad_alloc&) {
    // Out of memory gets the fixed message in place of what().
    error = {"EOutOfMemory", std::string(messages::kOutOfMemory), {}};
  } catch (const std::exception& e) {
    error = {"Exception", e.what(), {}};
  }
  dialogs.ErrorReport(BoxText(ErrorReportText(error.message)), BoxText(error.detail));
  return error;
}

}  // namespace hydro
