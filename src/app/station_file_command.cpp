#include "app/station_file_command.h"

#include "workbook/station_file.h"

namespace hydro {

Station ReadStationWithBusyCursor(Dialogs& dialogs, const std::string& fileName) {
  BusyCursor busy(dialogs);
  return ReadStationFile(fileName);
}

}  // namespace hydro
