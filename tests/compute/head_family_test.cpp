/*
 * Checks a family of flow sheets, one per head, that share their power points and unit count. The
 * constructor sorts the sheets by rising head and throws EConvertError for a malformed family.
 * FlowsAt returns a sheet's own flows at that sheet's head and interpolates between the two
 * bracketing sheets at any other head. A blank cell in either bracketing sheet stays blank, and a
 * head outside the family throws ERangeError. AtHeads gives each unit of a Station the flows at
 * that unit's own head and keeps the unit's other fields.
 */
#include "compute/station/head_family.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tables/errors.h"

namespace hydro {
namespace {

using Flows = std::vector<std::optional<double>>;
// Stands for a blank flow cell in the sheet literals below, a point the unit cannot reach.
constexpr std::nullopt_t _ = std::nullopt;

// Two units at three points; the lower the head, the more water, and a point
// that unit 2 cannot reach at the lowest head.
std::vector<HeadSheet> ThreeHeads() {
  // The sheets are listed out of head order (85, 78, 92.5), so the checks on order test the
  // constructor's sorting rather than the input's order.
  return {
      {"85", 85, {10, 20, 30}, {{20, 38, 57}, {21, 40, 60}}},
      {"78", 78, {10, 20, 30}, {{22, 42, 63}, {23, 44, _}}},
      {"92,5", 92.5, {10, 20, 30}, {{18.5, 35, 52}, {19, 37, 55}}},
  };
}

TEST(HeadFamily, KeepsTheSheetsByRisingHead) {
  const HeadFamily family(ThreeHeads());
  ASSERT_EQ(family.Sheets().size(), 3u);
  // After sorting, index 0 is head 78 and index 2 is head 92.5. HeadText writes a decimal comma,
  // as the sheet name "92,5" does.
  EXPECT_EQ(family.Sheets()[0].name, "78");
  EXPECT_EQ(family.Sheets()[2].name, "92,5");
  EXPECT_EQ(family.LowestHead(), 78);
  EXPECT_EQ(family.HighestHead(), 92.5);
  EXPECT_EQ(family.UnitCount(), 2);
  EXPECT_EQ(HeadText(85.5), "85,5");
}

// At a sheet's own head the flows are that sheet's, bit for bit, blanks too.
TEST(HeadFamily, AtASheetsHeadGivesThatSheetExactly) {
  const HeadFamily family(ThreeHeads());
  for (const HeadSheet& sheet : ThreeHeads())
    for (int u = 1; u <= 2; ++u) {
      SCOPED_TRACE(sheet.name + ", unit " + std::to_string(u));
      // Equality of optional vectors is exact, with no tolerance, and requires blanks in the same
      // places.
      EXPECT_EQ(family.FlowsAt(u, sheet.head), sheet.flows[u - 1]);
    }
}

struct Between {
  int unit;
  double head;
  Flows expected;  // blanks where either bracketing sheet has none
};

TEST(HeadFamily, BetweenTwoHeadsEachFlowLiesBetweenTheSheets) {
  const HeadFamily family(ThreeHeads());
  // Worked numbers: at 81.5 m the fraction between 78 and 85 is 0.5, so unit 1 gets (22+20)/2 = 21
  // and so on. At 78.7 m the fraction is 0.1, so unit 1 gets 22 − 0.1·2 = 21.8. For unit 2 at
  // 88.75 m, between 85 and 92.5, the fraction is 0.5, giving 20, 38.5 and 57.5.
  const Between cases[] = {
      {1, 81.5, {21, 40, 60}},  // halfway between 78 and 85
      {2, 81.5, {22, 42, _}},   // blank at 78 stays blank
      {2, 88.75, {20, 38.5, 57.5}},
      {1, 78.7, {21.8, 41.6, 62.4}},
  };
  for (const Between& c : cases) {
    SCOPED_TRACE("unit " + std::to_string(c.unit) + " at " + HeadText(c.head));
    const HeadBracket b = family.Bracket(c.unit, c.head);
    // The bracket is always two neighbouring sheets in rising-head order.
    EXPECT_EQ(b.upper, b.lower + 1);
    const Flows flows = family.FlowsAt(c.unit, c.head);
    ASSERT_EQ(flows.size(), c.expected.size());
    const Flows& low = family.Sheets()[b.lower].flows[c.unit - 1];
    const Flows& high = family.Sheets()[b.upper].flows[c.unit - 1];
    for (std::size_t j = 0; j < flows.size(); ++j) {
      ASSERT_EQ(flows[j].has_value(), c.expected[j].has_value()) << "point " << j + 1;
      if (!flows[j]) continue;
      EXPECT_NEAR(*flows[j], *c.expected[j], 1e-9) << "point " << j + 1;
      EXPECT_LE(*flows[j], std::max(*low[j], *high[j]));
      EXPECT_GE(*flows[j], std::min(*low[j], *high[j]));
    }
  }
}

// Every head across the range, finely: never outside the bracketing sheets,
// and the flow falls as the head rises (the sample's sheets do).
TEST(HeadFamily, FlowsStayBetweenTheirSheetsAllAcrossTheRange) {
  const HeadFamily family(ThreeHeads());
  std::optional<double> previous;
  for (double head = 78; head <= 92.5; head += 0.01) {
    const HeadBracket b = family.Bracket(1, head);
    const Flows flows = family.FlowsAt(1, head);
    for (std::size_t j = 0; j < flows.size(); ++j) {
      // Dereferencing without a check relies on unit 1 having no blank cell on any sheet.
      const double low = *family.Sheets()[b.lower].flows[0][j];
      const double high = *family.Sheets()[b.upper].flows[0][j];
      ASSERT_TRUE(*flows[j] <= std::max(low, high) && *flows[j] >= std::min(low, high))
          << "head " << head << ", point " << j + 1;
    }
    if (previous) {
      // The middle point must not rise anywhere in the range, including where the bracket moves on
      // to the next pair of sheets.
      ASSERT_LE(*flows[1], *previous) << "head " << head;
    }
    previous = flows[1];
  }
}

TEST(HeadFamily, StationAtItsUnitsHeads) {
  const HeadFamily family(ThreeHeads());
  Station station;
  station.units.resize(2);
  station.units[0].head = 85;
  station.units[1].head = 81.5;
  station.units[0].pmax = 30;
  // Unit 1 at 85 m lies exactly on a sheet and gets that sheet's flows. Unit 2 at 81.5 m gets
  // interpolated flows, keeping the blank from the 78 m sheet.
  const Station at = family.AtHeads(station);
  EXPECT_EQ(at.powerPoints, (std::vector<double>{10, 20, 30}));
  EXPECT_EQ(at.units[0].flow, ThreeHeads()[0].flows[0]);
  EXPECT_EQ(at.units[1].flow, (Flows{22, 42, _}));
  EXPECT_EQ(at.units[0].pmax, 30);
}

struct Refusal {
  const char* what;
  std::vector<HeadSheet> sheets;
  std::string message;
};

TEST(HeadFamily, RefusesWhatIsNoFamily) {
  // Each copy breaks one rule of a family: matching power points, the same number of points,
  // distinct heads, the same number of units, or a positive head.
  std::vector<HeadSheet> shifted = ThreeHeads();
  shifted[2].powerPoints[1] = 21;
  std::vector<HeadSheet> shorter = ThreeHeads();
  shorter[1].powerPoints.pop_back();
  std::vector<HeadSheet> twice = ThreeHeads();
  twice[2].head = 85;
  std::vector<HeadSheet> units = ThreeHeads();
  units[1].flows.pop_back();
  std::vector<HeadSheet> zero = ThreeHeads();
  zero[1].head = 0;
  const Refusal cases[] = {
      {"no sheet",
       {},
       "Семейство характеристик: нужно не меньше двух листов с разными "
       "напорами, а листов нет"},
      {"one sheet",
       {ThreeHeads()[0]},
       "Семейство характеристик: нужно не меньше двух листов "
       "с разными напорами, а лист один (лист «85»)"},
      {"points differ", shifted,
       "Семейство характеристик: лист «92,5», столбец точки 2: "
       "мощность 21, а на листе «85» — 20; точки мощности всех "
       "листов должны совпадать"},
      {"a point fewer", shorter,
       "Семейство характеристик: лист «78», столбец точки 3: "
       "точки нет, а на листе «85» — 30; точки мощности "
       "всех листов должны совпадать"},
      {"one head twice", twice,
       "Семейство характеристик: лист «85» и лист «92,5» — один "
       "напор 85 м"},
      {"units differ", units,
       "Семейство характеристик: лист «78»: агрегатов 1, а на листе "
       "«85» — 2"},
      {"head zero", zero,
       "Семейство характеристик: лист «78»: напор 0 м, а нужен "
       "положительный"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      HeadFamily family(c.sheets);
      ADD_FAILURE() << "accepted";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST(HeadFamily, RefusesAHeadOutsideItsRange) {
  const HeadFamily family(ThreeHeads());
  // 77.99 and 92.51 lie just outside the range 78 to 92.5; 0 and a negative head are refused in
  // the same way.
  const double heads[] = {77.99, 92.51, 0, -85};
  for (double head : heads) {
    SCOPED_TRACE(head);
    try {
      family.FlowsAt(2, head);
      ADD_FAILURE() << "extrapolated";
    } catch (const ERangeError& e) {
      EXPECT_EQ(e.Message(), "Напор агрегата 2 — " + HeadText(head) +
                                 " м, вне семейства характеристик: от 78 до 92,5 м");
    }
  }
  Station station;
  station.units.resize(3);
  // The station has three units but the family only two, so AtHeads refuses it.
  EXPECT_THROW(family.AtHeads(station), EConvertError);
}

}  // namespace
}  // namespace hydro
