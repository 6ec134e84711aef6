#include "compute/pass/forward_pass.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "compute/pass/stage_tables.h"
#include "support/station.h"
#include "support/table_compare.h"
#include "tables/errors.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

using testing::CellsAre;
using testing::ColumnTexts;
using testing::StationInput;
using testing::StationTables;

struct ErrorSeen {
  std::string kind;
  std::string message;
};

ErrorSeen RunExpectingError(StationTables& s) {
  auto tables = s.Tables();
  try {
    ForwardPassLiteral(s.Settings(), tables, s.arrays);
  } catch (const Exception& e) {
    return {e.Kind(), e.what()};
  }
  ADD_FAILURE() << "the pass ended without an error";
  return {};
}

void RunPass(StationTables& s) {
  auto tables = s.Tables();
  ForwardPassLiteral(s.Settings(), tables, s.arrays);
}

std::vector<std::string> Descending(int from, int to, int step) {
  std::vector<std::string> texts;
  for (int v = from; v >= to; v -= step) texts.push_back(std::to_string(v));
  return texts;
}

// Two units of 0..100 MW, h = 10. Unit 2 costs more the more it carries and
// unit 1 is cheap, so carrying everything on unit 1 would be best.
StationInput TwoUnits() {
  StationInput in;
  in.h = 10;
  in.mode = 1;
  for (int p = 0; p <= 100; p += 10) in.points.push_back(std::to_string(p));
  std::vector<std::string> cheap, dear;
  for (int p = 0; p <= 100; p += 10) {
    cheap.push_back(std::to_string(1 + p / 10));  // 1 .. 11
    dear.push_back(std::to_string(100 + 3 * p));  // 100 .. 400
  }
  in.flows = {cheap, dear};
  in.pmin = {"0", "0"};
  in.pmax = {"100", "100"};
  in.heads = {"50", "50"};
  return in;
}

TEST(ForwardPass, TwoUnitsLevelsAndEveryAllowedSplit) {
  StationTables s;
  s.Fill(TwoUnits());
  RunPass(s);

  EXPECT_EQ(s.SG_2.RowCount(), 22);  // r = 20 levels
  EXPECT_EQ(s.SG_2.FixedRows(), 2);
  EXPECT_EQ(ColumnTexts(s.SG_2, 0, 2, 21), Descending(200, 10, 10));

  // Level 200 has the one split C = 100, D = 100.
  EXPECT_TRUE(CellsAre(s.SG_2, 0, 2, {{"200", "411", "100"}}));
  // Level 100 (row 12): all eleven splits C = 100 ... 0 are tried; with unit
  // 2 stopped (C = 0, no flow) unit 1 carries it all: 11.
  EXPECT_TRUE(CellsAre(s.SG_2, 0, 12, {{"100", "11", "0"}}));
  // Level 10 (the last): C = 10 with unit 1 stopped (130) or C = 0, D = 10 (2).
  EXPECT_TRUE(CellsAre(s.SG_2, 0, 21, {{"10", "2", "0"}}));
  // Efficiency of that level: 10 / (9.81 * 50 * 2) * 100.
  EXPECT_EQ(std::string(s.SG_2.Cell(3, 21)), FixedText(10.0L / (9.81L * 50 * 2) * 100));

  const TextTable* stg1 = FindStageTable(s.owner, 1);
  ASSERT_NE(stg1, nullptr);
  EXPECT_EQ(ColumnTexts(*stg1, 1, 2, 21), ColumnTexts(s.SG_2, 1, 2, 21));
}

TEST(ForwardPass, LevelCountRoundsHalvesToEven) {
  for (const auto& [pmax, rows] : {std::pair{"12,5", 4}, std::pair{"17,5", 6}}) {
    StationTables s;
    StationInput in = TwoUnits();
    in.pmax = {pmax, pmax};  // sums 25 and 35 with h = 10: r = 2 and r = 4
    s.Fill(in);
    // No level lies on the grid of the power points: every one is unreachable.
    auto tables = s.Tables();
    const ForwardPassResult result = ForwardPassLiteral(s.Settings(), tables, s.arrays);
    EXPECT_EQ(s.SG_2.RowCount(), rows) << pmax;
    EXPECT_EQ(result.unreachableLevels, rows - 2) << pmax;
    EXPECT_EQ(result.levels, rows - 2) << pmax;
  }
}

TEST(ForwardPass, EfficiencyRowIsAppendedOnEveryPass) {
  StationTables s;
  s.Fill(TwoUnits());
  RunPass(s);
  const std::vector<std::string> firstSG2 = ColumnTexts(s.SG_2, 1, 2, 21);
  RunPass(s);
  EXPECT_EQ(s.SG_1.RowCount(), 5);  // two unit rows, two "КПД" rows
  EXPECT_EQ(s.SG_1.Cell(0, 3), "КПД");
  EXPECT_EQ(s.SG_1.Cell(0, 4), "КПД");
  // P = 10, H = 50, Q = 2: 10 / (9.81 * 50 * 2) * 100 = 1.0194 ...
  EXPECT_EQ(s.SG_1.Cell(2, 4), "1,019");
  EXPECT_EQ(s.SG_1.Cell(1, 4), "0,000");  // P = 0 with a flow: 0 %
  EXPECT_EQ(ColumnTexts(s.SG_2, 1, 2, 21), firstSG2);
}

TEST(ForwardPass, SingleUnitAndNoUnits) {
  StationTables one;
  StationInput in = TwoUnits();
  in.flows.resize(1);
  one.Fill(in);
  RunPass(one);
  EXPECT_EQ(one.SG_1.RowCount(), 3);
  EXPECT_EQ(one.SG_1.Cell(0, 2), "КПД");
  EXPECT_EQ(one.SG_2.RowCount(), 2);  // untouched
  EXPECT_EQ(one.SG_2.FixedRows(), 1);
  EXPECT_EQ(FindStageTable(one.owner, 1), nullptr);

  StationTables none;
  none.Fill(StationInput{});
  RunPass(none);
  EXPECT_EQ(none.SG_1.RowCount(), 2);
  EXPECT_TRUE(CellsAre(none.SG_1, 0, 1, {{"КПД"}}));

  // No unit but power points: the points are still read, the row gets only its label.
  StationTables pointsOnly;
  StationInput points;
  points.points = {"0", "10"};
  pointsOnly.Fill(points);
  pointsOnly.SG_1.SetCell(1, 1, "stale");
  RunPass(pointsOnly);
  EXPECT_TRUE(CellsAre(pointsOnly.SG_1, 0, 1, {{"КПД", "", ""}}));
}

TEST(ForwardPass, FailuresStopWhereTheyOccur) {
  struct Case {
    const char* name;
    void (*change)(StationInput&);
    const char* kind;
    const char* message;
  };
  const Case cases[] = {
      {"no limits mode, P1 = 0", [](StationInput& in) { in.mode = -1; }, "EInvalidOp",
       "Invalid floating point operation"},
      {"no limits mode, P1 = 5",
       [](StationInput& in) {
         in.mode = -1;
         in.points[0] = "5";
       },
       "EZeroDivide", "Floating point division by zero"},
      {"flow of blanks", [](StationInput& in) { in.flows[1][3] = "  "; }, "EConvertError",
       "'  ' is not a valid floating point value"},
      {"empty power point", [](StationInput& in) { in.points[4] = ""; }, "EConvertError",
       "'' is not a valid floating point value"},
      {"limit with a point", [](StationInput& in) { in.pmin[1] = "1.5"; }, "EConvertError",
       "'1.5' is not a valid floating point value"},
      {"head not a number", [](StationInput& in) { in.heads[0] = "H"; }, "EConvertError",
       "'H' is not a valid floating point value"},
      {"negative limits",
       [](StationInput& in) {
         in.pmax = {"-100", "-100"};
       },
       "EInvalidInput", "Ограничения мощности, строка 1: Pmax «-100» меньше нуля"},
      {"negative Pmin", [](StationInput& in) { in.pmin[1] = "-5"; }, "EInvalidInput",
       "Ограничения мощности, строка 2: Pmin «-5» меньше нуля"},
      {"Pmin above Pmax",
       [](StationInput& in) {
         in.pmin[1] = "60";
         in.pmax[1] = "50";
       },
       "EInvalidInput", "Ограничения мощности, строка 2: Pmin «60» больше Pmax «50»"},
      {"limits sum to zero",
       [](StationInput& in) {
         in.pmax = {"0", "0"};
       },
       "EInvalidGridOperation", "Fixed row count must be less than row count"},
      {"huge limits, small step",
       [](StationInput& in) {
         in.pmax = {"1E9", "1E9"};
       },
       "ETooManyLevels", nullptr},
      {"a flow beyond the double range", [](StationInput& in) { in.flows[0][2] = "1E400"; },
       "EInvalidInput",
       "Агрегат 1, мощность 20 (строка 1, столбец 3): расход «1E400» не является конечным "
       "числом"},
      {"a negative flow", [](StationInput& in) { in.flows[1][4] = "-3"; }, "EInvalidInput",
       "Агрегат 2, мощность 40 (строка 2, столбец 5): расход «-3» отрицателен"},
      {"no water at a power above 0", [](StationInput& in) { in.flows[1][1] = "0"; },
       "EInvalidInput",
       "Агрегат 2, мощность 10 (строка 2, столбец 2): расход «0» равен нулю: при мощности выше "
       "нуля агрегат расходует воду"},
      {"a number error comes before a refused flow",
       [](StationInput& in) {
         in.flows[0][1] = "-3";
         in.heads[1] = "H";
       },
       "EConvertError", "'H' is not a valid floating point value"},
  };
  for (const Case& c : cases) {
    StationTables s;
    StationInput in = TwoUnits();
    c.change(in);
    s.Fill(in);
    const ErrorSeen e = RunExpectingError(s);
    EXPECT_EQ(e.kind, c.kind) << c.name;
    if (c.message) {
      EXPECT_EQ(e.message, c.message) << c.name;
    }
  }
}

// An empty flow cell is a point where the unit cannot run: the cell stays
// empty, its efficiency too, and the load is not one the unit may take.
TEST(ForwardPass, EmptyFlowCellsStayEmptyAndAreNoLoads) {
  StationTables s;
  StationInput in = TwoUnits();
  in.flows[0][3] = "";  // unit 1 at P = 30
  in.flows[1][5] = "";  // unit 2 at P = 50
  s.Fill(in);
  RunPass(s);
  EXPECT_EQ(s.SG_1.Cell(4, 1), "");
  EXPECT_EQ(s.SG_1.Cell(6, 2), "");
  EXPECT_TRUE(CellsAre(s.SG_1, 0, 3, {{"КПД", "0,000", "1,019", "1,359", "", "1,631"}}));
  // Level 30: unit 1 cannot carry it alone (4 before), so unit 2 takes 10
  // and unit 1 20: 130 + 3.
  EXPECT_TRUE(CellsAre(s.SG_2, 0, 19, {{"30", "133", "10"}}));
}

// Points every 10 000 with a step of 5 000: the levels between the points are
// unreachable, counted, and the pass goes on (no division by zero).
TEST(ForwardPass, AStepFinerThanThePointsLeavesLevelsUnreachable) {
  StationTables s;
  StationInput in;
  in.h = 5000;
  in.points = {"0", "10000", "20000"};
  in.flows = {{"5", "20", "41"}, {"6", "22", "40"}};
  in.pmin = {"0", "0"};
  in.pmax = {"20000", "20000"};
  in.heads = {"85", "85"};
  s.Fill(in);
  auto tables = s.Tables();
  const ForwardPassResult result = ForwardPass(s.Settings(), tables, s.arrays);
  EXPECT_EQ(result.levels, 8);
  EXPECT_EQ(result.unreachableLevels, 4);
  EXPECT_EQ(ColumnTexts(s.SG_2, 1, 2, 9),
            (std::vector<std::string>{"81", "—", "60", "—", "40", "—", "20", "—"}));
  EXPECT_EQ(UnreachableNote(result),
            "Недостижимых уровней: 4 из 8 — их мощность не дает ни одно сочетание допустимых "
            "нагрузок агрегатов (точки мощности, шаг, ограничения, запретные зоны)");
  EXPECT_EQ(UnreachableNote(ForwardPassResult{0, 8}), "");
  EXPECT_EQ(UnreachableStatus(result), "Уровней без сочетания нагрузок: 4 из 8");
}

// No power points: no unit may take any load, every level is unreachable.
TEST(ForwardPass, NoPointsLeaveEveryLevelUnreachable) {
  StationTables s;
  StationInput in = TwoUnits();
  in.points.clear();
  in.flows = {{}, {}};
  s.Fill(in);
  auto tables = s.Tables();
  const ForwardPassResult result = ForwardPassLiteral(s.Settings(), tables, s.arrays);
  EXPECT_EQ(result.unreachableLevels, 20);
  EXPECT_EQ(result.levels, 20);
  EXPECT_EQ(s.SG_2.RowCount(), 22);
  EXPECT_TRUE(CellsAre(s.SG_2, 0, 2, {{"200", "—", "—", "—"}}));
  const TextTable* stg1 = FindStageTable(s.owner, 1);
  ASSERT_NE(stg1, nullptr);
  EXPECT_TRUE(CellsAre(*stg1, 0, 21, {{"10", "—", "—", "—"}}));
  EXPECT_NE(UnreachableNote(result).find("20 из 20"), std::string::npos);
}

TEST(ForwardPass, StageTablesOfThreeUnits) {
  StationTables s;
  s.Fill(testing::SmoothStation(3, 100, 10, 10));
  RunPass(s);
  const TextTable* stg1 = FindStageTable(s.owner, 1);
  const TextTable* stg2 = FindStageTable(s.owner, 2);
  ASSERT_TRUE(stg1 && stg2);
  EXPECT_EQ(stg1->RowCount(), 22);
  EXPECT_EQ(stg1->ColCount(), 4);
  EXPECT_EQ(stg1->FixedRows(), 2);
  EXPECT_EQ(stg1->FixedCols(), 0);
  EXPECT_TRUE(
      CellsAre(*stg1, 0, 0, {{"P2э", "Q2э", "P2(P2э)", "КПД"}, {"кВт", "м3/с", "кВт", "Н (м)"}}));
  EXPECT_EQ(ColumnTexts(*stg1, 0, 2, 21), Descending(200, 10, 10));
  EXPECT_EQ(stg2->RowCount(), 32);
  EXPECT_TRUE(CellsAre(*stg2, 0, 0, {{"P3э", "Q3э", "P3(P3э)", "КПД"}}));
  EXPECT_EQ(ColumnTexts(*stg2, 0, 2, 31), Descending(300, 10, 10));
  // SG_2 shows the last stage, the stage table repeats it.
  EXPECT_EQ(ColumnTexts(*stg2, 1, 2, 31), ColumnTexts(s.SG_2, 1, 2, 31));
  for (int row = 2; row < 32; ++row) {
    const std::string kpd(stg2->Cell(3, row));
    ASSERT_GE(kpd.size(), 5u);
    EXPECT_EQ(kpd[kpd.size() - 4], ',') << kpd;  // exactly three decimals
  }
}

TEST(ForwardPass, FewerUnitsLeaveTheHigherStageTables) {
  StationTables s;
  s.Fill(testing::SmoothStation(6, 30, 10, 10));
  RunPass(s);
  const TextTable* old4 = FindStageTable(s.owner, 4);
  const TextTable* old5 = FindStageTable(s.owner, 5);
  s.Fill(testing::SmoothStation(4, 30, 10, 10));
  RunPass(s);
  EXPECT_EQ(FindStageTable(s.owner, 4), old4);
  EXPECT_EQ(FindStageTable(s.owner, 5), old5);
  EXPECT_EQ(FindStageTable(s.owner, 3)->RowCount(), 2 + 12);
  EXPECT_EQ(s.owner.Components().size(), 6u + 5u);
}

// The window finds the stage tables among its tables by the number in their names.
TEST(StageTables, NumberOfAName) {
  for (const int k : {1, 2, 10, 99, 123456789}) EXPECT_EQ(StageTableNumber(StageTableName(k)), k);
  for (const char* other :
       {"STG", "STG_P", "STG_Q", "STG0", "STG01", "STG1a", "stg1", "SG_2", "STG1234567890"})
    EXPECT_EQ(StageTableNumber(other), std::nullopt) << other;
}

TEST(ForwardPass, DuplicatePowerPointsTakeTheFirstColumn) {
  StationTables s;
  StationInput in;
  in.h = 10;
  in.points = {"0", "10", "10", "20"};
  in.flows = {{"1", "5", "3", "9"}, {"2", "6", "4", "8"}};
  in.pmax = {"20", "20"};
  in.heads = {"40", "40"};
  s.Fill(in);
  RunPass(s);
  // Level 20: C = 20 with unit 1 stopped (8); C = 10, D = 10 uses the first
  // column of power 10 for both units (6 + 5 = 11); C = 0, D = 20 (9); so 8 wins.
  EXPECT_TRUE(CellsAre(s.SG_2, 0, 4, {{"20", "8", "20"}}));
  EXPECT_EQ(s.SG_2.RowCount(), 6);
}

// Power points every 1 MW with a step of 10: more points than levels. The
// lookup tables take every point, so the units may take loads between the
// grid points (15 + 5 at the level 20): never more water than the grid points
// alone, and the same on a fresh window and after a larger station.
TEST(ForwardPass, PointsDenserThanTheStepAddLoads) {
  StationTables coarse;
  coarse.Fill(testing::SmoothStation(3, 100, 10, 10));
  RunPass(coarse);
  StationTables fresh;
  fresh.Fill(testing::SmoothStation(3, 100, 1, 10));
  ASSERT_EQ(fresh.Settings().M, 101);
  RunPass(fresh);
  StationTables reused;
  reused.Fill(testing::SmoothStation(4, 300, 10, 10));
  RunPass(reused);
  reused.Fill(testing::SmoothStation(3, 100, 1, 10));
  RunPass(reused);
  int less = 0;
  for (int k = 1; k <= 2; ++k) {
    const TextTable* grid = FindStageTable(coarse.owner, k);
    const TextTable* dense = FindStageTable(fresh.owner, k);
    const TextTable* again = FindStageTable(reused.owner, k);
    ASSERT_TRUE(grid && dense && again);
    ASSERT_EQ(dense->RowCount(), grid->RowCount());
    for (int col = 0; col < 4; ++col)
      EXPECT_EQ(ColumnTexts(*again, col, 2, again->RowCount() - 1),
                ColumnTexts(*dense, col, 2, dense->RowCount() - 1))
          << "STG" << k << " column " << col;
    for (int row = 2; row < dense->RowCount(); ++row) {
      const long double flow = ParseNumber(dense->Cell(1, row));
      EXPECT_LE(flow, ParseNumber(grid->Cell(1, row))) << "STG" << k << " row " << row;
      if (flow < ParseNumber(grid->Cell(1, row))) ++less;
    }
  }
  EXPECT_GT(less, 0);
}

TEST(ForwardPass, AStageErrorKeepsWhatWasDone) {
  StationTables s;
  s.Fill(testing::SmoothStation(3, 40, 10, 10));
  RunPass(s);
  StationInput in = testing::SmoothStation(3, 40, 10, 10);
  in.heads[2] = "0";  // stage 3's efficiency divides by zero
  s.Fill(in);
  const ErrorSeen e = RunExpectingError(s);
  EXPECT_EQ(e.kind, "EZeroDivide");
  EXPECT_NE(FindStageTable(s.owner, 1), nullptr);  // stage 2 was finished anew
  EXPECT_EQ(FindStageTable(s.owner, 2), nullptr);  // removed, not made again
  EXPECT_EQ(s.SG_1.RowCount(), 5);
  EXPECT_EQ(s.SG_1.Cell(0, 4), "КПД");
}

}  // namespace
}  // namespace hydro
