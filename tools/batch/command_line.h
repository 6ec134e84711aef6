#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace hydro::batch {

// A command line that cannot be run: the message says why, in Russian.
class CommandLineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A forbidden zone of --zones: the unit's number and the two ends as the
// window's cells take them, and where it was given, as errors name it.
struct ZoneOption {
  std::string unit;
  std::string from;
  std::string to;
  std::string given;  // "зона 2 «1:20000-40000»", "файл «zones.csv», строка 3"
};

// What the command line asks for. Numbers are kept as the user typed them,
// with the decimal point turned into the comma the window's cells take.
struct BatchOptions {
  std::string station;                 // a station file, in place of the next five
  std::string characteristics;         // a workbook, or a .csv file
  std::string family;                  // a family at several heads, in place of the last
  std::string step;                    // seSHVC
  std::vector<std::string> pmin{"0"};  // one value for every unit, or one a unit
  std::vector<std::string> pmax;
  std::vector<std::string> head;
  std::optional<int> units;       // seNA, else from the file
  std::optional<int> points;      // seKRV, else from the file
  std::vector<ZoneOption> zones;  // --zones, in the order given
  std::vector<int> outOfService;  // --out-of-service: units in repair
  std::vector<std::string> distribute;
  std::string results;         // the forward results workbook
  std::string operatingChart;  // the operating chart workbook
  std::string picture;         // the operating chart picture
  // --heads "78:92:1" (checked): the chart over heads goes to the two above.
  std::string heads;
  // The head the water gives (a station file with a tailwater curve): the
  // upstream level of --distribute, or a range of them for the chart over
  // upstream levels, which goes to the two above (net_head_outputs.cpp).
  std::string upstreamLevel;
  std::string upstreamLevels;
  // The day's schedule: the profile (a workbook, .csv or a station file with
  // a day), the interval length (else the file's, else 60), rounding to the
  // levels, and the plan's workbook and picture.
  std::string schedule;
  std::optional<int> intervalMinutes;
  bool roundToLevels = false;
  std::string scheduleWorkbook;
  std::string schedulePicture;
  // The report of everything computed (PDF).
  std::string report;
  // A log of the station's actual operation against the least flow, and the
  // analysis's workbook and picture.
  std::string actual;
  std::string actualWorkbook;
  std::string actualPicture;
  bool json = false;
  bool help = false;
};

// Reads the arguments after the program's name. Throws CommandLineError.
BatchOptions ParseCommandLine(const std::vector<std::string>& args);

// The text of --help.
std::string UsageText();

}  // namespace hydro::batch
