/*
 * Wraps the station-file readers so the busy cursor shows for the whole read.
 */
#include "app/station_file_command.h"

#include "workbook/read/station_file.h"
#include "workbook/write/station_book.h"

namespace hydro {

Station ReadStationWithBusyCursor(Dialogs& dialogs, const std::string& fileName) {
  // The scope of `busy` covers the whole read, including a read that ends by throwing.
  BusyCursor busy(dialogs);
  return ReadStationFile(fileName);
}

StationAndDay ReadStationAndDayWithBusyCursor(Dialogs& dialogs, const std::string& fileName) {
  BusyCursor busy(dialogs);
  return ReadStationAndDay(fileName);
}

}  // namespace hydro
