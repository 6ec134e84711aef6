#include "app/run_handler.h"

#include <new>

#include "tables/errors.h"

namespace hydro {

std::optional<HandlerError> RunHandler(Dialogs& dialogs, const std::function<void()>& handler) {
  HandlerError error;
  try {
    handler();
    return std::nullopt;
  } catch (const Exception& e) {
    error = {e.Kind(), e.what()};
  } catch (const std::bad_alloc&) {
    error = {"EOutOfMemory", std::string(messages::kOutOfMemory)};
  } catch (const std::exception& e) {
    error = {"Exception", e.what()};
  }
  dialogs.ErrorReport(ErrorReportText(error.message));
  return error;
}

}  // namespace hydro
