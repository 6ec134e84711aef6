#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hydro {

// A station's log of actual operation as read from a file: a time and each
// unit's load at every record, and the measured flows where they were
// logged. Nothing here is checked against a station: AnalyseActual refuses
// what does not fit, naming the row and column these keep.
struct ActualLog {
  // How every refusal starts: "Журнал «day.csv» не подходит: лист «day»".
  std::string source;
  std::string timeColumn;  // how refusals name it: "A («Время»)"
  // Per record, in file order.
  std::vector<int> rows;              // the row as the user counts it (from 1)
  std::vector<std::int64_t> seconds;  // the time, in seconds from any fixed start
  std::vector<std::string> times;     // the time as shown
  // Per unit u (entry u - 1) as the headings name them: the column of its
  // load and of its measured flow; an empty name where the log has none.
  std::vector<std::string> loadColumns;
  std::vector<std::string> flowColumns;
  std::string stationFlowColumn;  // the measured flow of the station; empty: none
  // Record-major, entry record * Units() + u - 1: the load in kW (NaN for an
  // empty cell), whether the cell says the unit is in repair (its load is
  // then 0), the unit's measured flow (NaN where not logged; empty without
  // flow columns).
  std::vector<double> load;
  std::vector<std::uint8_t> repair;
  std::vector<double> unitFlow;
  std::vector<double> stationFlow;  // per record, NaN where not logged; empty: none

  int Units() const { return static_cast<int>(loadColumns.size()); }
  std::size_t Records() const { return seconds.size(); }
  double Load(std::size_t record, int u) const { return load[record * Units() + (u - 1)]; }
  bool InRepair(std::size_t record, int u) const { return repair[record * Units() + (u - 1)] != 0; }
};

}  // namespace hydro
