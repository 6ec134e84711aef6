/*
 * Refuses a log unfit for analysis by throwing EInvalidInput, whose text starts with log.source
 * and names a row and column where it can. CheckLog checks the unit columns, then that there are
 * records, then that times never go back, then each record's loads and measured flows. LogStep
 * takes the most frequent positive time difference between records as the step.
 */
#include "compute/actual/log_checks.h"

#include <cmath>
#include <map>
#include <string>

#include "tables/errors.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

// `where` is appended straight after the source, so it starts with its own comma, or is empty.
[[noreturn]] void Refuse(const ActualLog& log, const std::string& where, const std::string& why) {
  throw EInvalidInput(log.source + where + ": " + why);
}

[[noreturn]] void RefuseCell(const ActualLog& log, std::size_t record, const std::string& column,
                             const std::string& why) {
  Refuse(log, ", строка " + std::to_string(log.rows[record]) + ", столбец " + column, why);
}

std::string Kw(double load) {
  return NumberText(load) + " кВт";
}

// The station needs at least two units. A named column beyond unit N is refused, and each unit
// from 1 to N needs a named load column.
void CheckUnits(const ActualLog& log, int N) {
  if (N < 2)
    throw EInvalidInput(
        "Анализ работы сравнивает распределения нагрузки: нужно не меньше двух "
        "агрегатов, а на станции " +
        std::to_string(N));
  const auto named = [&](const std::vector<std::string>& columns, const char* what) {
    for (int u = N + 1; u <= static_cast<int>(columns.size()); ++u)
      if (!columns[u - 1].empty())
        Refuse(log, ", столбец " + columns[u - 1],
               std::string(what) + " агрегата " + std::to_string(u) + ", а на станции " +
                   std::to_string(N) + " агрегатов");
  };
  named(log.loadColumns, "это нагрузка");
  named(log.flowColumns, "это расход");
  for (int u = 1; u <= N; ++u)
    if (u > log.Units() || log.loadColumns[u - 1].empty())
      Refuse(log, "",
             "нет столбца нагрузки агрегата " + std::to_string(u) + " (на станции " +
                 std::to_string(N) + " агрегатов)");
}

void CheckLoad(const ActualLog& log, const LoggedCharacteristics& units, std::size_t r, int u) {
  const double load = log.Load(r, u);
  // Empty cells and cells marked repair pass here; AnalyseActual marks those records incomplete
  // instead of refusing them.
  if (std::isnan(load) || log.InRepair(r, u)) return;
  const std::string& column = log.loadColumns[u - 1];
  const std::string unit = "агрегата " + std::to_string(u);
  // NaN has already returned above, so this catches infinities and negative loads.
  if (!std::isfinite(load) || load < 0)
    RefuseCell(log, r, column, "нагрузка " + unit + " должна быть числом не меньше нуля");
  if (load > units.Pmax(u))
    RefuseCell(log, r, column,
               "нагрузка " + Kw(load) + " выше Pmax " + unit + " (" + Kw(units.Pmax(u)) + ")");
  // A load of 0 on a unit the station keeps in repair passes; only a positive load is refused.
  if (load > 0 && units.Restriction(u).inRepair)
    RefuseCell(log, r, column,
               "агрегат " + std::to_string(u) + " в ремонте по данным станции, а журнал даёт ему " +
                   Kw(load) + "; снимите отметку ремонта или впишите «ремонт»");
  // Checked last, after the range and repair checks.
  if (!units.Flow(u, load))
    RefuseCell(log, r, column,
               "характеристика " + unit + " не даёт расхода при нагрузке " + Kw(load));
}

void CheckFlow(const ActualLog& log, std::size_t r, const std::string& column, double flow) {
  // NaN means not logged and passes.
  if (!std::isnan(flow) && (!std::isfinite(flow) || flow < 0))
    RefuseCell(log, r, column, "измеренный расход должен быть числом не меньше нуля");
}

}  // namespace

void CheckLog(const Station& station, const LoggedCharacteristics& units, const ActualLog& log) {
  const int N = station.UnitCount();
  CheckUnits(log, N);
  if (log.Records() == 0) Refuse(log, "", "в журнале нет ни одной записи");
  // Equal times pass and become duplicates; only a time that goes back is refused.
  for (std::size_t r = 1; r < log.Records(); ++r)
    if (log.seconds[r] < log.seconds[r - 1])
      RefuseCell(log, r, log.timeColumn,
                 "время «" + log.times[r] + "» раньше времени строки " +
                     std::to_string(log.rows[r - 1]) + " («" + log.times[r - 1] + "»)");
  const int logged = log.Units();
  for (std::size_t r = 0; r < log.Records(); ++r) {
    for (int u = 1; u <= N; ++u) CheckLoad(log, units, r, u);
    for (int u = 1; u <= N && !log.unitFlow.empty(); ++u)
      if (u <= static_cast<int>(log.flowColumns.size()) && !log.flowColumns[u - 1].empty())
        CheckFlow(log, r, log.flowColumns[u - 1], log.unitFlow[r * logged + (u - 1)]);
    if (!log.stationFlow.empty()) CheckFlow(log, r, log.stationFlowColumn, log.stationFlow[r]);
  }
}

std::int64_t LogStep(const ActualLog& log) {
  std::map<std::int64_t, long> steps;
  for (std::size_t r = 1; r < log.Records(); ++r)
    if (log.seconds[r] > log.seconds[r - 1]) ++steps[log.seconds[r] - log.seconds[r - 1]];
  if (steps.empty())
    Refuse(log, "", "в журнале нет двух записей в разное время: шаг записи не виден");
  std::int64_t step = 0;
  long most = 0;
  for (const auto& [length, count] : steps)
    if (count > most) {
      step = length;
      most = count;
    }
  return step;
}

}  // namespace hydro
