// The engine over a typed station gives what the window's tables give: the
// same last stage and the same distributions, with the units' restrictions.
#include "compute/pass/station_pass.h"

#include <gtest/gtest.h>

#include <string>

#include "support/station.h"
#include "tables/errors.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

using testing::SmoothStation;
using testing::StationInput;
using testing::StationTables;

// Builds a typed Station from the same text input that fills the window's tables, parsing each
// number with ParseNumber. An empty flow text becomes a default-constructed entry, which marks a
// point with no flow.
Station TypedStation(const StationInput& input) {
  Station station;
  station.step = input.h;
  station.limitsMode = input.mode;
  for (const std::string& point : input.points)
    station.powerPoints.push_back(static_cast<double>(ParseNumber(point)));
  for (std::size_t u = 0; u < input.flows.size(); ++u) {
    StationUnit unit;
    for (const std::string& flow : input.flows[u]) {
      if (flow.empty())
        unit.flow.emplace_back();
      else
        unit.flow.emplace_back(static_cast<double>(ParseNumber(flow)));
    }
    unit.pmin = static_cast<double>(ParseNumber(input.pmin[u]));
    unit.pmax = static_cast<double>(ParseNumber(input.pmax[u]));
    unit.head = static_cast<double>(ParseNumber(input.heads[u]));
    // The restrictions list may be shorter than the unit list; units beyond its end keep their
    // default restriction.
    if (u < input.restrictions.size()) unit.restriction = input.restrictions[u];
    station.units.push_back(unit);
  }
  return station;
}

TEST(StationPass, GivesTheWindowsLastStageAndDistributions) {
  StationInput input = SmoothStation(4, 60, 5, 5);
  input.flows[2][3] = "";  // unit 3 has no flow at 15
  input.pmin[1] = "20";
  input.restrictions.resize(4);
  input.restrictions[0].zones = {{10, 30}};
  input.restrictions[3].inRepair = true;

  StationTables window;
  window.Fill(input);
  ForwardPassTables tables = window.Tables();
  // The reference result comes from ForwardPass over the window's tables, filled from the
  // identical input.
  const ForwardPassResult expected = ForwardPass(window.settings, tables, window.arrays);

  const StationPass pass(TypedStation(input), WorkSharing{1, false});
  EXPECT_EQ(pass.Result().levels, expected.levels);
  EXPECT_EQ(pass.Result().unreachableLevels, expected.unreachableLevels);
  // SG_2 is compared cell by cell, including its row count, against the window's table.
  const TextTable& SG_2 = pass.Table("SG_2");
  ASSERT_EQ(SG_2.RowCount(), window.SG_2.RowCount());
  for (int row = 0; row < SG_2.RowCount(); ++row) {
    for (int col = 0; col < SG_2.ColCount(); ++col)
      EXPECT_EQ(SG_2.Cell(col, row), window.SG_2.Cell(col, row)) << col << ", " << row;
  }

  // The pass supplies the settings; only the power text changes per case, so both paths distribute
  // the same request.
  BackwardPassSettings settings = pass.DistributionSettings();
  for (const char* power : {"0", "35", "100", "125"}) {
    settings.powerText = power;
    const Distribution want =
        DistributeLoad(settings, {window.owner, window.SG_O, window.SG_1, window.SG_2});
    // Distribute takes the power as text, just as the window's settings carry it.
    const Distribution got = pass.Distribute(power);
    EXPECT_EQ(got.flowSum, want.flowSum) << power;
    EXPECT_EQ(got.load.Values(), want.load.Values()) << power;
  }
  EXPECT_EQ(pass.Distribute("125").load[3], 0);  // the unit in repair stays stopped
}

TEST(StationPass, RefusesAsTheWindowDoes) {
  StationInput input = SmoothStation(2, 20, 5, 5);
  Station station = TypedStation(input);
  station.units[1].pmin = 30;  // above Pmax
  // The braces construct a temporary StationPass, and the constructor alone must throw
  // EInvalidInput.
  EXPECT_THROW(StationPass{station}, EInvalidInput);
  const StationPass pass(TypedStation(input));
  // Any Exception type is accepted here, not one particular subclass.
  EXPECT_THROW(pass.Distribute("7"), Exception);
}

}  // namespace
}  // namespace hydro
