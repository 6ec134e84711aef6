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
  std::optional<int> units;   // seNA, else from the file
  std::optional<int> points;  // seKRV, else from the file
  std::vector<std::string> distribute;
  std::string results;         // the forward results workbook
  std::string operatingChart;  // the operating chart workbook
  std::string picture;         // the operating chart picture
  bool json = false;
  bool help = false;
};

// Reads the arguments after the program's name. Throws CommandLineError.
BatchOptions ParseCommandLine(const std::vector<std::string>& args);

// The text of --help.
std::string UsageText();

}  // namespace hydro::batch
