#pragma once

#include <string>

#include "app/dialogs.h"
#include "compute/station.h"
#include "workbook/read/station_file.h"

namespace hydro {

// The main window's caption, before the name of an open station file.
inline constexpr const char* kForm1Caption = "Распределение нагрузки между агрегатами ГЭС";

inline constexpr const char* kStationChangedQuestion =
    "Исходные данные станции изменены и не сохранены. Сохранить станцию?";
inline constexpr const char* kStationNotSaved = "Станция не сохранена!";

// Reads and checks a station file (ReadStationFile) with the busy cursor shown.
Station ReadStationWithBusyCursor(Dialogs& dialogs, const std::string& fileName);
// The same with the file's day (ReadStationAndDay).
StationAndDay ReadStationAndDayWithBusyCursor(Dialogs& dialogs, const std::string& fileName);

}  // namespace hydro
