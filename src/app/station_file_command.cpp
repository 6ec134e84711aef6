#include "app/station_file_command.h"

#include "workbook/read/station_file.h"
#include "workbook/write/station_book.h"

namespace hydro {

StationFileContents ReadStationWithBusyCursor(Dialogs& dialogs, const std::string& fileName) {
  BusyCursor busy(dialogs);
  return ReadStationFileContents(fileName);
}

}  // namespace hydro
