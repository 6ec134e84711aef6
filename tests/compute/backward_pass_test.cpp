#include "compute/pass/backward_pass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/expect_error.h"
#include "support/hand_tables.h"
#include "support/table_compare.h"
#include "tables/errors.h"

namespace hydro {
namespace {

using testing::Descending;
using testing::ExpectError;
using testing::HandStageTable;
using testing::WriteColumn;
using testing::WriteRow;

std::vector<double> Values(const massiv& a) {
  return a.Values();
}

TextTable& NamedTable(Owner& owner, const char* name) {
  TextTable& t = owner.CreateTable();
  owner.SetName(t, name);
  return t;
}

// Three units with Pmax 50, 40 and 60 (mode 1), step 10, power points 10 ... 60.
// Unit u's flow at point column c reads u*100 + c, so every flow tells where it
// came from. SG_2 holds the levels 150 ... 10 of stage 3; STG2 has no column 0
// of its own, so only SG_2 can be searched for the last unit. STG1 holds the
// levels 90 ... 10 of stage 2. Each stage table gives a distinctive load only
// in the row that the walk must find.
class ThreeUnits : public ::testing::Test {
 protected:
  ThreeUnits() {
    WriteRow(SG_O, 1, 1, {"0", "50"});
    WriteRow(SG_O, 2, 1, {"0", "40"});
    WriteRow(SG_O, 3, 1, {"0", "60"});
    WriteRow(SG_1, 0, 1, {"10", "20", "30", "40", "50", "60"});
    for (int u = 1; u <= 3; ++u)
      for (int c = 1; c <= 6; ++c) SG_1.SetCell(c, u, std::to_string(u * 100 + c));
    WriteColumn(SG_2, 0, 2, Descending(150, 10, 10));
    std::vector<std::string> lastLoads(15, "20");
    lastLoads[5] = "40";  // row 7, the level 100
    HandStageTable(owner, 2, {}, lastLoads);
    std::vector<std::string> secondLoads(9, "10");
    secondLoads[3] = "30";  // row 5, the level 60
    HandStageTable(owner, 1, Descending(90, 10, 10), secondLoads);
  }

  Distribution Run(std::string_view P, int mode = 1, int M = 6) {
    return DistributeLoad({N, M, 10, mode, P}, {owner, SG_O, SG_1, SG_2});
  }

  int N = 3;
  Owner owner;
  TextTable& SG_O = NamedTable(owner, "SG_O");
  TextTable& SG_1 = NamedTable(owner, "SG_1");
  TextTable& SG_2 = NamedTable(owner, "SG_2");
};

TEST_F(ThreeUnits, WalksFromTheLastUnitTowardsTheFirst) {
  const Distribution d = Run("100");
  EXPECT_EQ(Values(d.load), (std::vector<double>{30, 30, 40}));
  // Loads 30, 30, 40 sit at point columns 3, 3 and 4.
  EXPECT_EQ(Values(d.flow), (std::vector<double>{103, 203, 304}));
  EXPECT_EQ(d.flowSum, 610);

  TextTable SG_3;
  SG_3.SetCell(1, 4, "kept");
  WriteDistribution(d, SG_3);
  EXPECT_TRUE(testing::CellsAre(SG_3, 1, 1,
                                {{"30", "103"}, {"30", "203"}, {"40", "304"}, {"kept", "610"}}));
}

TEST_F(ThreeUnits, WithoutAModeNoLevelIsSearchedAndOnlyZeroIsDistributed) {
  // Neither the limits nor the stage tables are read: mode -1 gives Pmax 0,
  // so SG_2 has no level to search and no power but 0 can be matched.
  for (int r = 1; r <= 3; ++r) WriteRow(SG_O, r, 1, {"x", "x"});
  owner.Free(owner.FindComponent("STG1"));
  owner.Free(owner.FindComponent("STG2"));
  ExpectError<EPowerNotALevel>([&] { Run("30", -1); },
                               "Мощность 30 не найдена среди уровней эквивалентной "
                               "характеристики: при заданных ограничениях по мощности и шаге "
                               "уровней нет");
  const Distribution d = Run("0", -1);
  EXPECT_EQ(Values(d.load), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(Values(d.flow), (std::vector<double>{0, 0, 0}));
}

// A power that SG_2 does not hold is refused, after every level was read;
// the message gives the levels the search read.
TEST_F(ThreeUnits, APowerThatIsNoLevelIsRefused) {
  struct Case {
    const char* P;
    const char* shown;
  };
  for (const Case& c : {Case{"105", "105"}, Case{"160", "160"}, Case{"5", "5"}, Case{"-10", "-10"},
                        Case{"12,3", "12,3"}, Case{"1e308", "1E308"}}) {
    SCOPED_TRACE(c.P);
    ExpectError<EPowerNotALevel>([&] { Run(c.P); },
                                 std::string("Мощность ") + c.shown +
                                     " не найдена среди уровней эквивалентной характеристики: "
                                     "введите значение от 10 до 150 с шагом 10");
  }
  // The levels are all read first: a bad one below stops the search there.
  SG_2.SetCell(0, 16, "1O");
  ExpectError<EConvertError>([&] { Run("105"); }, "'1O' is not a valid floating point value");
  // Levels not evenly spaced give their range only; a single level itself.
  SG_2.SetCell(0, 16, "5");
  ExpectError<EPowerNotALevel>([&] { Run("105"); },
                               "Мощность 105 не найдена среди уровней эквивалентной "
                               "характеристики: введите значение от 5 до 150");
  N = 2;
  WriteRow(SG_O, 1, 1, {"0", "5"});
  WriteRow(SG_O, 2, 1, {"0", "5"});
  ExpectError<EPowerNotALevel>([&] { Run("105"); },
                               "Мощность 105 не найдена среди уровней эквивалентной "
                               "характеристики: введите значение 150");
}

// P = 20 is found at row 15 of SG_2, where unit 3 takes all of it; nothing is
// left for unit 2 and unit 1 (they stop, at no flow, though the point 0 has
// flows). The single loaded unit keeps its load and its own flow.
TEST_F(ThreeUnits, ASingleLoadedUnitKeepsItsLoad) {
  SG_1.SetCell(1, 0, "0");
  owner.FindComponent("STG2")->SetCell(2, 15, "20");
  WriteColumn(SG_1, 2, 1, {"22", "24", "26"});
  const Distribution d = Run("20");
  EXPECT_EQ(Values(d.load), (std::vector<double>{0, 0, 20}));
  EXPECT_EQ(Values(d.flow), (std::vector<double>{0, 0, 26}));
  EXPECT_EQ(d.flowSum, 26);
}

TEST_F(ThreeUnits, TheFirstOfDuplicatePowerPointsWithAFlowGivesTheFlow) {
  WriteRow(SG_1, 0, 1, {"10", "30", "20", "30", "40", "60"});
  EXPECT_EQ(Values(Run("100").flow), (std::vector<double>{102, 202, 305}));
  SG_1.SetCell(2, 1, "");  // unit 1 has no flow in the first column of 30
  EXPECT_EQ(Values(Run("100").flow), (std::vector<double>{104, 202, 305}));
}

// A load that is no allowed load of its unit (no power point, no flow there,
// outside the limits or inside a zone) means the stage tables are not those
// of the present inputs.
TEST_F(ThreeUnits, LoadsTheUnitMayNotTakeAreRefused) {
  const std::string unit1 =
      "Нагрузка 30 агрегата 1 не входит в его допустимые нагрузки: таблицы этапов не "
      "соответствуют исходным данным, выполните прямой ход заново";
  WriteRow(SG_1, 0, 1, {"10", "20", "35", "40", "50", "60"});
  ExpectError<EInvalidInput>([&] { Run("100"); }, unit1);
  WriteRow(SG_1, 0, 1, {"10", "20", "30", "40", "50", "60"});
  ExpectError<EInvalidInput>([&] { Run("100", 1, 0); }, unit1);
  SG_1.SetCell(3, 1, "");
  ExpectError<EInvalidInput>([&] { Run("100"); }, unit1);
  SG_1.SetCell(3, 1, "103");
  WriteRow(SG_O, 1, 1, {"35", "50"});
  ExpectError<EInvalidInput>([&] { Run("100"); }, unit1);
  WriteRow(SG_O, 1, 1, {"0", "50"});
  ExpectError<EInvalidInput>(
      [&] {
        DistributeLoad({N, 6, 10, 1, "100", {{{{25, 35}}, false}}}, {owner, SG_O, SG_1, SG_2});
      },
      unit1);
  ExpectError<EInvalidInput>(
      [&] {
        DistributeLoad({N, 6, 10, 1, "100", {{}, {{}, true}}}, {owner, SG_O, SG_1, SG_2});
      },
      "Нагрузка 30 агрегата 2 не входит в его допустимые нагрузки: таблицы этапов не "
      "соответствуют исходным данным, выполните прямой ход заново");
  EXPECT_EQ(Run("100").flowSum, 610);  // a zone's end is allowed: 30 of (30, 40)
  EXPECT_EQ(DistributeLoad({N, 6, 10, 1, "100", {{{{30, 40}}, false}}}, {owner, SG_O, SG_1, SG_2})
                .flowSum,
            610);
}

// A level no allowed loads reach is refused, naming the reached levels
// around it.
TEST_F(ThreeUnits, AnUnreachableLevelIsRefusedNamingTheNearestReachedOnes) {
  TextTable& STG2 = *owner.FindComponent("STG2");
  for (int row : {6, 7, 8}) {  // the levels 110, 100 and 90
    STG2.SetCell(2, row, "—");
    SG_2.SetCell(1, row, "—");
  }
  ExpectError<EPowerNotALevel>([&] { Run("100"); },
                               "Мощность 100 недостижима: ни одно сочетание допустимых нагрузок "
                               "агрегатов её не дает; ближайшие достижимые уровни: 80 и 120");
  for (int row = 2; row <= 5; ++row) {
    STG2.SetCell(2, row, "—");
    SG_2.SetCell(1, row, "—");
  }
  ExpectError<EPowerNotALevel>([&] { Run("110"); },
                               "Мощность 110 недостижима: ни одно сочетание допустимых нагрузок "
                               "агрегатов её не дает; ближайший достижимый уровень: 80");
}

TEST_F(ThreeUnits, ModeZeroReadsRowOneForEveryUnit) {
  // Pmax 50 for all: S = 150 again, so the same rows are searched; unit 2's
  // own table then covers 100 (10 levels), found at row 7 for the remainder 60.
  WriteRow(SG_O, 2, 1, {"x", "x"});
  WriteRow(SG_O, 3, 1, {"x", "x"});
  TextTable& STG1 = *owner.FindComponent("STG1");
  WriteColumn(STG1, 0, 2, Descending(100, 10, 10));
  WriteColumn(STG1, 2, 2, std::vector<std::string>(10, "10"));
  STG1.SetCell(2, 6, "20");
  const Distribution d = Run("100", 0);
  EXPECT_EQ(Values(d.load), (std::vector<double>{40, 20, 40}));
  EXPECT_EQ(Values(d.flow), (std::vector<double>{104, 202, 304}));
}

// Only texts that spell a double exactly can equal the power.
TEST(BackwardPassEquality, TwelveAndAHalfMatchesTwelvePointThreeNever) {
  Owner owner;
  TextTable& SG_O = NamedTable(owner, "SG_O");
  TextTable& SG_1 = NamedTable(owner, "SG_1");
  TextTable& SG_2 = NamedTable(owner, "SG_2");
  WriteRow(SG_O, 1, 1, {"0", "10"});
  std::vector<std::string> levels = Descending(20, 1, 1);
  levels[7] = "12,3";  // row 9
  levels[8] = "12,5";  // row 10
  WriteColumn(SG_2, 0, 2, levels);
  std::vector<std::string> loads(20, "1");
  loads[7] = "6";
  loads[8] = "7,5";
  HandStageTable(owner, 1, {}, loads);
  WriteRow(SG_1, 0, 1, {"5", "7,5"});
  WriteRow(SG_1, 1, 1, {"1", "2"});
  WriteRow(SG_1, 2, 1, {"3", "4"});
  auto run = [&](std::string_view P) {
    return Values(DistributeLoad({2, 2, 1, 0, P}, {owner, SG_O, SG_1, SG_2}).load);
  };
  EXPECT_EQ(run("12,5"), (std::vector<double>{5, 7.5}));
  ExpectError<EPowerNotALevel>([&] { run("12,3"); },
                               "Мощность 12,3 не найдена среди уровней эквивалентной "
                               "характеристики: введите значение от 1 до 20");
}

TEST(BackwardPassEquality, CellTextIsComparedUnrounded) {
  // 0,1 read at extended precision is not the double nearest to 0.1, even
  // though the two print alike.
  Owner owner;
  TextTable& SG_O = NamedTable(owner, "SG_O");
  TextTable& SG_1 = NamedTable(owner, "SG_1");
  TextTable& SG_2 = NamedTable(owner, "SG_2");
  WriteRow(SG_O, 1, 1, {"0", "1"});
  WriteColumn(SG_2, 0, 2, {"0,1", "1"});
  HandStageTable(owner, 1, {}, {"0,05", "0,5"});
  ExpectError<EPowerNotALevel>(
      [&] {
        DistributeLoad({2, 0, 1, 0, "0,1"}, {owner, SG_O, SG_1, SG_2});
      },
      "Мощность 0,1 не найдена среди уровней эквивалентной характеристики: введите значение "
      "от 0,1 до 1 с шагом 0,9");
}

TEST_F(ThreeUnits, StopsAtTheFirstTextThatIsNoNumber) {
  ExpectError<EConvertError>([&] { Run("1OO"); }, "'1OO' is not a valid floating point value");
  SG_O.SetCell(1, 2, " ");
  ExpectError<EConvertError>([&] { Run("100"); }, "' ' is not a valid floating point value");
  SG_O.SetCell(1, 2, "0");
  // Before any forward pass SG_2 has no level rows: the first read is empty.
  for (int r = 2; r <= 16; ++r) SG_2.ClearRow(r);
  ExpectError<EConvertError>([&] { Run("100"); }, "'' is not a valid floating point value");
}

TEST_F(ThreeUnits, AStageTableTheWalkNeedsMustExist) {
  owner.Free(owner.FindComponent("STG1"));
  ExpectError<EStageTableMissing>(
      [&] { Run("100"); },
      "Нет таблицы этапа STG1: выполните прямой ход для текущего числа агрегатов");
  // STG2 is read only where SG_2 holds the power.
  owner.Free(owner.FindComponent("STG2"));
  HandStageTable(owner, 1, Descending(90, 10, 10), {});
  EXPECT_THROW(Run("95"), EPowerNotALevel);
  ExpectError<EStageTableMissing>(
      [&] { Run("100"); },
      "Нет таблицы этапа STG2: выполните прямой ход для текущего числа агрегатов");
}

TEST_F(ThreeUnits, OneUnitHasNoStageTable) {
  N = 1;
  ExpectError<EStageTableMissing>(
      [&] { Run("10"); },
      "Для одного агрегата таблиц этапов нет: нагрузка распределяется между двумя и более "
      "агрегатами");
}

TEST_F(ThreeUnits, NegativeUnitCountIsARangeError) {
  N = -2;
  ExpectError<ERangeError>([&] { Run("10"); }, "Range check error");
}

}  // namespace
}  // namespace hydro
