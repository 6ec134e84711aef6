#pragma once

#include <optional>
#include <string>

#include "app/dialogs.h"
#include "app/save_names.h"
#include "compute/station/station.h"
#include "tables/owner.h"
#include "tables/text_table.h"
#include "workbook/write/results_save.h"
#include "workbook/write/store_control.h"

namespace hydro {

// The question both save commands ask first.
inline constexpr const char* kSaveQuestion =
    "Вы действительно хотите сохранить результаты в таблице EXCEL?";

// How a save command ended.
enum class SaveOutcome {
  Declined,  // No to a question, or the file dialog cancelled
  Saved,
  NotSaved,  // refused, failed or stopped: the user may try again
};

// Saves the caption, SG_1 and the stage tables STG1 ... STG(unitCount - 1) into
// a new workbook under a name the user chooses (WorkbookFileName), after asking
// before an existing file is replaced (MayReplace). A book that the chosen
// format cannot hold is refused before anything is filled, with its size and
// what to do (ResultsTooLarge). Otherwise the store ends with its message,
// saved or not (the reason of a failure in the message's detail). Throws when a
// cell cannot be put or a stage table is missing; nothing is stored then. A
// `control`, when given, runs the filling and the store (they only read the
// tables) and may stop them: the message then says that nothing changed. `step`
// is the power step of the pass, for the advice of a refusal. A `station`, when
// given, goes into the book as the sheets of a station file after the first
// (AddStationSheets), so that the book opens as the station.
SaveOutcome SaveForwardResults(Dialogs& dialogs, const std::string& caption, const TextTable& SG_1,
                               const Owner& owner, int unitCount, int step,
                               StoreControl* control = nullptr, const Station* station = nullptr);

// Saves the power distributed and SG_3 the same way.
SaveOutcome SaveDistribution(Dialogs& dialogs, const std::string& powerText, const TextTable& SG_3,
                             StoreControl* control = nullptr);

// Why a forward-results book of this extent does not fit the format that
// `fileName` asks for, with the figures and what to do (.xlsx in place of .xls
// where that holds it, or the least step at which the levels fit); nothing when
// it fits.
std::optional<std::string> ResultsTooLarge(const std::string& fileName, const ResultsExtent& extent,
                                           int step);

}  // namespace hydro
