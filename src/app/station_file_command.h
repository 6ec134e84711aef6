#pragma once

#include <string>

#include "app/dialogs.h"
#include "compute/station/station.h"
#include "workbook/read/station_file.h"

namespace hydro {

// The main window's caption, before the name of an open station file.
inline constexpr const char* kForm1Caption = "Распределение нагрузки между агрегатами ГЭС";

inline constexpr const char* kStationChangedQuestion =
    "Исходные данные станции изменены и не сохранены. Сохранить станцию?";
inline constexpr const char* kStationNotSaved = "Станция не сохранена!";

// Reads and checks a station file (ReadStationFileContents: the station, its
// family when one was in use, its day) with the busy cursor shown.
StationFileContents ReadStationWithBusyCursor(Dialogs& dialogs, const std::string& fileName);

}  // namespace hydro
