/*
 * Builds the forward pass's tables in a test owner and writes a StationInput straight into them,
 * without the window. It also generates smooth stations to feed them. Fill sizes SG_1 to the units
 * and points before writing. It sizes SG_O and SG_Nap to the longer of the limit and head lists.
 */
#include "support/station.h"

#include <cmath>

#include "tables/number_text.h"

namespace hydro::testing {
// The owner is declared before the table references, so it exists when each CreateNamedTable binds
// one. Fill later resizes the input tables.
StationTables::StationTables()
    : SG_1(CreateNamedTable(owner, "SG_1", 1, 1, 0, 0)),
      SG_O(CreateNamedTable(owner, "SG_O", 3, 1, 1, 0)),
      SG_Nap(CreateNamedTable(owner, "SG_Nap", 2, 1, 1, 0)),
      SG_2(CreateNamedTable(owner, "SG_2", 4, 2, 0, 1)),
      STG_P(CreateNamedTable(owner, "STG_P", 16, 2, 0, 0)),
      STG_Q(CreateNamedTable(owner, "STG_Q", 16, 2, 0, 0)) {}

void StationTables::Fill(const StationInput& input) {
  const int N = static_cast<int>(input.flows.size());
  const int M = static_cast<int>(input.points.size());
  settings = {N, M, input.h, input.mode, input.restrictions};
  SG_1.SetRowCount(N + 1);
  SG_1.SetColCount(M + 1);
  // With no points there is no column to fix, so the fixed column count is left as created.
  if (M > 0) SG_1.SetFixedCols(1);
  SG_1.SetCell(0, 0, "Номер агрегата");
  for (int j = 0; j < M; ++j) SG_1.SetCell(j + 1, 0, input.points[j]);
  for (int i = 0; i < N; ++i) {
    SG_1.SetCell(0, i + 1, std::to_string(i + 1));
    for (std::size_t j = 0; j < input.flows[i].size(); ++j)
      SG_1.SetCell(static_cast<int>(j) + 1, i + 1, input.flows[i][j]);
  }
  const int limitRows = static_cast<int>(std::max(input.pmax.size(), input.heads.size()));
  SG_O.SetRowCount(limitRows + 1);
  SG_Nap.SetRowCount(limitRows + 1);
  for (std::size_t r = 0; r < input.pmax.size(); ++r) {
    // A missing pmin entry is written as "0".
    SG_O.SetCell(1, static_cast<int>(r) + 1, r < input.pmin.size() ? input.pmin[r] : "0");
    SG_O.SetCell(2, static_cast<int>(r) + 1, input.pmax[r]);
  }
  for (std::size_t r = 0; r < input.heads.size(); ++r)
    SG_Nap.SetCell(1, static_cast<int>(r) + 1, input.heads[r]);
}

StationInput SmoothStation(int units, int pmax, int step, int h) {
  StationInput input;
  input.h = h;
  input.mode = 1;
  for (int p = 0; p <= pmax; p += step) input.points.push_back(std::to_string(p));
  for (int u = 1; u <= units; ++u) {
    std::vector<std::string> row;
    for (int p = 0; p <= pmax; p += step) {
      // A convex curve, different for each unit, rounded to 0.01.
      const double q = 5.0 + u + p * (0.9 + 0.02 * u) + p * p * (0.0004 + 0.0001 * (u % 3));
      // Each flow is rounded to hundredths before writing. For unit 1 at p = 10, q = 5 + 1 + 10 *
      // 0.92 + 100 * 0.0005 = 15.25.
      row.push_back(NumberText(std::round(q * 100) / 100));
    }
    input.flows.push_back(row);
    input.pmin.push_back("0");
    input.pmax.push_back(std::to_string(pmax));
    // Heads differ per unit: 61 for unit 1, 62 for unit 2, and so on.
    input.heads.push_back(std::to_string(60 + u));
  }
  return input;
}

}  // namespace hydro::testing
