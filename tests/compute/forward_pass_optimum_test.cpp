// Works out the optimal distribution of a small station independently, by
// plain enumeration of the splits on the grid (every level reached), and
// checks the stage tables: the least total, the later of equal splits.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "compute/pass/forward_pass.h"
#include "compute/pass/stage_tables.h"
#include "support/station.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

// Every value on its way into a sum passes through 15-digit text.
double ThroughText(long double x) {
  return static_cast<double>(ParseNumber(NumberText(x)));
}

struct Level {
  double flow = 0;
  double load = 0;
};

TEST(ForwardPass, StageTablesHoldTheEnumeratedOptimum) {
  const int h = 10;
  const std::vector<int> pmax = {30, 50, 40};
  const std::vector<std::vector<double>> coefficients = {
      {8.0, 1.10, 0.004}, {5.5, 0.95, 0.009}, {12.0, 0.80, 0.006}};
  std::vector<int> points;
  for (int p = 0; p <= 50; p += 10) points.push_back(p);
  auto curve = [&](int unit, int p) {
    const auto& k = coefficients[unit];
    return std::round((k[0] + k[1] * p + k[2] * p * p) * 100) / 100;
  };

  testing::StationInput in;
  in.h = h;
  in.mode = 1;
  for (int p : points) in.points.push_back(std::to_string(p));
  for (int u = 0; u < 3; ++u) {
    std::vector<std::string> row;
    for (int p : points) row.push_back(NumberText(curve(u, p)));
    in.flows.push_back(row);
    in.pmin.push_back("0");
    in.pmax.push_back(std::to_string(pmax[u]));
    in.heads.push_back("55");
  }
  testing::StationTables s;
  s.Fill(in);
  auto tables = s.Tables();
  ForwardPassLiteral(s.Settings(), tables, s.arrays);

  // Flow of units 1..n-1 at a power, from the previous stage (0 off its levels).
  std::map<int, Level> previous;
  for (int p = 0; p <= pmax[0]; p += h) previous[p] = {ThroughText(curve(0, p)), 0};
  int sum = pmax[0];
  for (int n = 2; n <= 3; ++n) {
    const int unit = n - 1;
    sum += pmax[unit];
    const int dmax = sum - pmax[unit];
    const int r = sum / h;
    std::map<int, Level> stage;
    for (int T = sum; T > 0; T -= h) {
      bool found = false;
      Level best;
      // Unit n takes every load from Pmax down to 0 (stopped, no flow); units
      // 1..n-1 take the rest, at no flow when it is 0.
      for (int C = pmax[unit]; C >= 0 && (T - C) <= dmax; C -= h) {
        const int D = T - C;
        if (D < 0) continue;
        const double B = C == 0 ? 0 : ThroughText(curve(unit, C));
        double A = 0;
        if (D > 0 && n == 2) {
          A = ThroughText(curve(0, D));
        } else if (D > 0) {
          A = ThroughText(previous[D].flow);
        }
        const double total = static_cast<double>(static_cast<long double>(B) + A);
        if (!found || total <= best.flow) best = {total, static_cast<double>(C)};
        found = true;
      }
      stage[T] = best;
    }

    const TextTable* table = FindStageTable(s.owner, n - 1);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->RowCount(), r + 2);
    int row = 2;
    for (int T = sum; T > 0; T -= h, ++row) {
      EXPECT_EQ(table->Cell(0, row), NumberText(T));
      EXPECT_EQ(table->Cell(1, row), NumberText(stage[T].flow)) << "stage " << n << " T " << T;
      EXPECT_EQ(table->Cell(2, row), NumberText(stage[T].load)) << "stage " << n << " T " << T;
    }
    previous = stage;
  }
}

}  // namespace
}  // namespace hydro
