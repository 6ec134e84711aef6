#pragma once

#include <string>

#include "app/dialogs.h"
#include "compute/station.h"
#include "tables/owner.h"
#include "tables/text_table.h"
#include "workbook/write/store_control.h"

namespace hydro {

// The question both save commands ask first.
inline constexpr const char* kSaveQuestion =
    "Вы действительно хотите сохранить результаты в таблице EXCEL?";
inline constexpr const char* kSaved = "Ваши результаты успешно сохранены!";
inline constexpr const char* kNotSaved = "Ваши результаты не сохранены!";

// Saves the caption, SG_1 and the stage tables STG1 ... STG(unitCount - 1) into
// a new workbook under a name the user chooses. Returns at the command's end:
// after No, a cancelled dialog, or the store with its message, saved or not
// (the reason of a failure in the message's detail). Throws when a cell cannot
// be put or a stage table is missing; nothing is stored then. A `control`, when
// given, runs the filling and the store (they only read the tables) and may
// stop them: the message then says that nothing changed. A `station`, when
// given, goes into the book as the sheets of a station file after the first
// (AddStationSheets), so that the book opens as the station.
void SaveForwardResults(Dialogs& dialogs, const std::string& caption, const TextTable& SG_1,
                        const Owner& owner, int unitCount, StoreControl* control = nullptr,
                        const Station* station = nullptr);

// Saves the power to distribute and SG_3 the same way.
void SaveDistribution(Dialogs& dialogs, const std::string& powerText, const TextTable& SG_3,
                      StoreControl* control = nullptr);

}  // namespace hydro
