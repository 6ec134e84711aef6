#include "compute/pass/backward_pass.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "compute/pass/stage_tables.h"
#include "compute/station/allowed_loads.h"
#include "tables/errors.h"
#include "tables/float_ops.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

// Searches run over as many rows as the present limits and step give, which
// may lie beyond every stored row: those cells read as empty text.
std::string_view CellAt(const TextTable& table, int col, std::int64_t row) {
  if (row > INT_MAX) return {};
  return table.Cell(col, static_cast<int>(row));
}

double ParseStored(std::string_view text) {
  return StoreDouble(ParseNumber(text));
}

// A cell equals a stored value only when its text, read at extended
// precision and not rounded to a double, is that very value.
bool CellEquals(const TextTable& table, int col, std::int64_t row, double value) {
  return ParseNumber(CellAt(table, col, row)) == static_cast<long double>(value);
}

std::int64_t LevelCount(double powerSum, double h) {
  return RoundHalfEven(CheckedDiv(powerSum, h));
}

// The row of rows 2 ... levels + 1 whose column 0 equals the power, or 0.
std::int64_t FindLevelRow(const TextTable& table, std::int64_t levels, double power) {
  for (std::int64_t row = 2; row <= levels + 1; ++row)
    if (CellEquals(table, 0, row, power)) return row;
  return 0;
}

// FindLevelRow for SG_2, noting the levels it read on the way.
std::int64_t FindLastUnitRow(const TextTable& SG_2, std::int64_t levels, double power,
                             LevelsRead& read) {
  bool evenlySpaced = true;
  long double previous = 0;
  for (std::int64_t row = 2; row <= levels + 1; ++row) {
    const long double parsed = ParseNumber(CellAt(SG_2, 0, row));
    if (parsed == static_cast<long double>(power)) return row;
    const long double level = parsed;  // only reported: not rounded to a double
    if (read.count == 0) {
      read.least = read.greatest = level;
    } else {
      read.least = std::min(read.least, level);
      read.greatest = std::max(read.greatest, level);
      const long double spacing = std::fabs(level - previous);
      if (read.count == 1)
        read.step = spacing;
      else if (spacing != read.step)
        evenlySpaced = false;
    }
    previous = level;
    ++read.count;
  }
  if (!evenlySpaced) read.step = 0;
  return 0;
}

// P less the loads of units N, N - 1, ..., u + 1, each difference a double.
double Remainder(double P, const massiv& L, int N, int u) {
  double rest = P;
  for (int k = N; k > u; --k) rest = StoreDouble(CheckedSub(rest, L[k - 1]));
  return rest;
}

// The reached levels of the last stage nearest to an unreachable power P,
// below and above, as SG_2 shows them.
[[noreturn]] void RefuseUnreachable(double P, const TextTable& SG_2, std::int64_t levels) {
  bool hasBelow = false;
  bool hasAbove = false;
  double below = 0;
  double above = 0;
  for (std::int64_t row = 2; row <= levels + 1; ++row) {
    double level = 0;
    long double parsed = 0;
    if (!TryParseNumber(CellAt(SG_2, 0, row), parsed)) continue;
    level = static_cast<double>(parsed);
    if (CellAt(SG_2, 1, row) == kUnreachable) continue;
    if (level < P && (!hasBelow || level > below)) {
      below = level;
      hasBelow = true;
    }
    if (level > P && (!hasAbove || level < above)) {
      above = level;
      hasAbove = true;
    }
  }
  throw PowerUnreachable(P, hasBelow ? &below : nullptr, hasAbove ? &above : nullptr);
}

[[noreturn]] void RefuseStaleLoad(int u, double load) {
  throw EInvalidInput("Нагрузка " + NumberText(load) + " агрегата " + std::to_string(u) +
                      " не входит в его допустимые нагрузки: таблицы этапов не соответствуют "
                      "исходным данным, выполните прямой ход заново");
}

// The load in column 2 of a stage table's row, which must be a reached level.
double LoadAt(const TextTable& stage, std::int64_t row, int u) {
  const std::string_view text = CellAt(stage, 2, row);
  if (text == kUnreachable)
    throw EInvalidInput("Таблица этапа агрегата " + std::to_string(u) +
                        " не соответствует последнему этапу: выполните прямой ход заново");
  return ParseStored(text);
}

}  // namespace

Distribution DistributeLoad(const BackwardPassSettings& settings,
                            const BackwardPassTables& tables) {
  const int N = settings.N;
  const int M = settings.M;
  Distribution result;
  massiv& L = result.load;
  massiv& Q = result.flow;
  massiv R, Pmin, Pmax;
  for (massiv* array : {&L, &R, &Q, &Pmin, &Pmax}) array->SetLength(N);
  const double P = ParseStored(settings.powerText);
  const double h = settings.h;

  if (settings.mode == 0 || settings.mode == 1) {
    for (int u = 1; u <= N; ++u) {
      const int row = settings.mode == 0 ? 1 : u;
      Pmin[u - 1] = ParseStored(tables.SG_O.Cell(1, row));
      Pmax[u - 1] = ParseStored(tables.SG_O.Cell(2, row));
    }
  }
  double S = 0;
  for (int u = 1; u <= N; ++u) S = StoreDouble(CheckedAdd(S, Pmax[u - 1]));

  // The last unit: its level in SG_2, its load in the same row of its stage table.
  if (N == 1) throw SingleUnitDistribution();
  // A power that is no level, or a level no allowed loads reach, is refused,
  // naming the levels there are.
  LevelsRead levelsRead;
  const std::int64_t lastLevels = LevelCount(S, h);
  const std::int64_t lastRow = FindLastUnitRow(tables.SG_2, lastLevels, P, levelsRead);
  if (lastRow == 0 && N >= 2 && P != 0) throw PowerNotALevel(P, levelsRead);
  // Power 0 stops every unit, which a unit that must run cannot.
  if (lastRow == 0 && P == 0) {
    for (int u = 1; u <= N; ++u)
      if (RestrictionOf(settings.restrictions, u).mustRun)
        RefuseUnreachable(P, tables.SG_2, lastLevels);
  }
  if (lastRow != 0) {
    const TextTable& stage = RequireStageTable(tables.owner, N - 1);
    if (CellAt(stage, 2, lastRow) == kUnreachable) RefuseUnreachable(P, tables.SG_2, lastLevels);
    L[N - 1] = LoadAt(stage, lastRow, N);
  }

  // Towards unit 1: each unit searches what the later units left in its own
  // stage table (nothing left: the units stop); unit 1 takes the rest.
  for (int i = 2; i <= N; ++i) {
    const int u = N - i + 1;
    S = StoreDouble(CheckedSub(S, Pmax[u]));
    const std::int64_t levels = LevelCount(S, h);
    if (u == 1) {
      L[0] = Remainder(P, L, N, 1);
      break;
    }
    R[u - 1] = Remainder(P, L, N, u);
    if (levels < 1) continue;
    const TextTable& stage = RequireStageTable(tables.owner, u - 1);
    const std::int64_t row = FindLevelRow(stage, levels, R[u - 1]);
    if (row != 0) L[u - 1] = LoadAt(stage, row, u);
  }

  // Each unit's flow at its load: none when it stops, else that of the first
  // column of that power where it has a flow; the load must be one it may take.
  for (int u = 1; u <= N; ++u) {
    const UnitRestriction& restriction = RestrictionOf(settings.restrictions, u);
    bool found = L[u - 1] == 0 && !restriction.mustRun;
    for (int c = 1; c <= M; ++c) {
      if (ParseNumber(tables.SG_1.Cell(c, 0)) != static_cast<long double>(L[u - 1])) continue;
      if (found || tables.SG_1.Cell(c, u).empty()) continue;
      if (!IsAllowedLoad(L[u - 1], Pmin[u - 1], Pmax[u - 1], restriction)) break;
      Q[u - 1] = ParseStored(tables.SG_1.Cell(c, u));
      found = true;
    }
    if (!found) RefuseStaleLoad(u, L[u - 1]);
  }

  for (int u = 1; u <= N; ++u) result.flowSum = StoreDouble(CheckedAdd(result.flowSum, Q[u - 1]));
  return result;
}

void WriteDistribution(const Distribution& distribution, TextTable& SG_3) {
  const int N = static_cast<int>(distribution.load.Length());
  for (int u = 1; u <= N; ++u) {
    SG_3.SetCell(1, u, NumberText(distribution.load[u - 1]));
    SG_3.SetCell(2, u, NumberText(distribution.flow[u - 1]));
  }
  SG_3.SetCell(2, N + 1, NumberText(distribution.flowSum));
}

}  // namespace hydro
