#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace hydro {

// A scenario that cannot be run as written: a wrong shape, an unknown event,
// control or button, or an answer that does not fit the dialog that asked.
class ScenarioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs a scenario on a main window started as the application starts it (its
// first page shown) and gives what came of it.
//
// In:  {"events": [EVENT, ...], "dialogs": [ANSWER, ...]}   ("dialogs" optional)
//   ["text", "seNA"|"seKRV"|"seSHVC"|"eRM", TEXT]   the control's text becomes TEXT
//   ["leave", "seNA"|"seKRV"|"seSHVC"|"SG_1"|"SG_O"|"SG_Nap"]   focus leaves it
//   ["choose", "rbKO", 0|1]
//   ["check", "CheckBox", true|false]
//   ["cell", "SG_1"|"SG_O"|"SG_Nap", COL, ROW, TEXT]   the user edits one cell
//   ["show", "TabSheet1"|"TabSheet2"|"TabSheet3"|"TabSheet4"]
//   ["click", "Button1" ... "Button12"]
//   ANSWER, used in order by the dialogs that ask: "yes" or "no" for a
//   question; {"file": NAME, "filter": K} or "cancel" for a file dialog. When
//   they run out, questions get No and file dialogs are cancelled.
// Out: {"results": [...], "tables": {...}, "enabled": {...}, "controls": {...},
//       "dialogs": [...], "charts": {...}}; see RunScenario's definition for each part.
// Throws ScenarioError: before any event runs for a fault in the events or
// answers, which are all read first; after the event for an answer of the
// wrong kind (a file answer to a question, or the other way round).
nlohmann::json RunScenario(const nlohmann::json& scenario);

}  // namespace hydro
