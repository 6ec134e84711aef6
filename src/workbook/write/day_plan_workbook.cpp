/*
 * Lays out a day's plan as text. DayPlanHeadings and DayPlanCell give the interval table. DayWays
 * and DaySummaryRow compare the plan against the other ways of running the day, and DayNotes gives
 * lines on water, starts, accuracy and rounding. SaveDayPlan puts all of this into a two-sheet
 * WorkbookWriter inside the lambda it hands to RunStore.
 */
#include "workbook/write/day_plan_workbook.h"

#include <cmath>

#include "tables/number_text.h"

namespace hydro {
namespace {

constexpr const char* kNone = "—";

std::string Percent(double part, double whole) {
  // A zero or negative whole gives the dash instead of a division by it.
  if (whole <= 0) return kNone;
  // Computed in long double; e.g. 50 of 2000 gives 2.5 before FixedText formats it.
  return FixedText(100.0L * part / whole);
}

}  // namespace

std::string WaterText(double m3) {
  // Rounds to the nearest whole cubic metre, with halves away from zero; e.g. 1234.5 gives 1235.
  return std::to_string(std::llround(m3));
}

std::vector<std::string> DayPlanHeadings(int units) {
  std::vector<std::string> headings = {"Интервал", "Время", "Мощность"};
  // Two headings per unit, numbered from 1, load then flow, in the order DayPlanCell reads the
  // columns.
  for (int u = 1; u <= units; ++u) {
    headings.push_back("Нагрузка агрегата " + std::to_string(u));
    headings.push_back("Расход агрегата " + std::to_string(u) + ", м3/с");
  }
  headings.emplace_back("Агрегатов в работе");
  headings.emplace_back("Суммарный расход, м3/с");
  return headings;
}

std::string DayPlanCell(const DayResult& result, const DayProfile& profile, int t, int col) {
  const DayPlan& plan = result.plan;
  const int N = plan.units;
  if (col == 0) return std::to_string(t + 1);
  // Intervals past the end of the profile's labels get an empty time.
  if (col == 1) return t < static_cast<int>(profile.labels.size()) ? profile.labels[t] : "";
  if (col == 2) return NumberText(static_cast<long double>(result.power[t]));
  // Columns 3 to 2N+2 alternate load and flow; e.g. with N=2, col 5 gives u=(5-3)/2+1=2 and
  // (5-3)%2==0, so unit 2's load, and col 6 gives unit 2's flow.
  if (col < 3 + 2 * N) {
    const int u = (col - 3) / 2 + 1;
    return NumberText(
        static_cast<long double>((col - 3) % 2 == 0 ? plan.Load(t, u) : plan.Flow(t, u)));
  }
  // Column 3+2N is the number of units running, and any later column gives the total flow,
  // matching the last two headings.
  if (col == 3 + 2 * N) return std::to_string(plan.Running(t));
  return NumberText(static_cast<long double>(plan.flowSum[t]));
}

std::vector<DayWayRow> DayWays(const DayResult& result) {
  // The plan comes first and is the only row marked isPlan; the other rows take their optional
  // plan as it is, empty where that way cannot run the day.
  return {{"План на сутки", result.plan, true},
          {"Почасовой оптимум", result.hourByHour},
          {"Равная загрузка всех агрегатов", result.equalLoading},
          {"Равная загрузка наименьшего числа", result.fewestUnits}};
}

std::vector<std::string> DaySummaryHeadings() {
  return {"Способ", "Вода за сутки, м3",  "Расход воды, м3",   "Вода на пуски, м3",
          "Пусков", "Экономия плана, м3", "Экономия плана, %", "Пусков меньше на"};
}

std::vector<std::string> DaySummaryRow(const DayResult& result, const DayWayRow& way) {
  // A way that cannot run the day shows dashes in every figure.
  if (!way.plan) return {way.name, kNone, kNone, kNone, kNone, kNone, kNone, kNone};
  const DayPlan& p = *way.plan;
  // saved is how much more water this way takes than the plan, so a positive value means the plan
  // saves water.
  const double saved = p.Water() - result.plan.Water();
  const bool isPlan = way.isPlan;
  // The plan's own row shows dashes in the three comparison columns. For the other rows, the per
  // cent is of this way's water, not the plan's, and the starts figure is this way's starts minus
  // the plan's.
  return {way.name,
          WaterText(p.Water()),
          WaterText(p.flowWater),
          WaterText(p.startWater),
          std::to_string(p.starts),
          isPlan ? kNone : WaterText(saved),
          isPlan ? kNone : Percent(saved, p.Water()),
          isPlan ? kNone : std::to_string(p.starts - result.plan.starts)};
}

std::vector<std::string> DayNotes(const DayResult& result, const DayProfile& profile) {
  std::vector<std::string> notes;
  notes.push_back("Вода за сутки: " + WaterText(result.plan.Water()) + " м3 (расход " +
                  WaterText(result.plan.flowWater) + ", пуски " +
                  WaterText(result.plan.startWater) + ")");
  notes.push_back("Пусков: " + std::to_string(result.plan.starts));
  // A day gets either the exactness line or the bound with its gap, never both.
  if (result.exact) {
    notes.emplace_back("План точный: меньше воды не берёт ни один допустимый план");
  } else {
    notes.push_back("Нижняя граница: " + WaterText(result.lowerBound) +
                    " м3; разрыв: " + FixedText(100.0L * result.Gap()) +
                    " % воды плана (на столько план может быть хуже наилучшего)");
  }
  // Every way, the plan included, that breaks a rule adds a line naming that way and what it does
  // not keep.
  for (const DayWayRow& way : DayWays(result))
    if (way.plan && !way.plan->unkept.empty())
      notes.push_back(way.name + " не соблюдает " + way.plan->unkept);
  // Rounding lines appear only when some interval was rounded: first a count, then one line per
  // interval showing asked → level.
  if (!result.rounded.empty()) {
    notes.push_back("Округлено до уровней: " + std::to_string(result.rounded.size()));
    for (const RoundedPower& r : result.rounded)
      notes.push_back("  " + profile.IntervalName(r.interval) + ": " +
                      NumberText(static_cast<long double>(r.asked)) + " → " +
                      NumberText(static_cast<long double>(r.level)));
  }
  return notes;
}

StoreResult SaveDayPlan(const DayResult& result, const DayProfile& profile,
                        const std::string& fileName, StoreControl* control) {
  StoreResult stored;
  // The whole store goes to RunStore as a lambda; stored is assigned only when the lambda reaches
  // book.Store.
  const auto store = [&] {
    WorkbookWriter book;
    book.NameFirstSheet("План");
    const int N = result.plan.units;
    const std::vector<std::string> headings = DayPlanHeadings(N);
    // Row 0 of the first sheet holds the headings, and interval t goes in row t+1.
    for (std::size_t c = 0; c < headings.size(); ++c) book.Put(0, static_cast<int>(c), headings[c]);
    for (int t = 0; t < result.plan.Intervals(); ++t)
      for (int c = 0; c < DayPlanColumns(N); ++c)
        book.Put(t + 1, c, DayPlanCell(result, profile, t, c));
    // The index returned by AddSheet addresses every Put on the summary sheet.
    const int summary = book.AddSheet("Итоги");
    const std::vector<std::string> summaryHeadings = DaySummaryHeadings();
    for (std::size_t c = 0; c < summaryHeadings.size(); ++c)
      book.Put(summary, 0, static_cast<int>(c), summaryHeadings[c]);
    int row = 1;
    for (const DayWayRow& way : DayWays(result)) {
      const std::vector<std::string> cells = DaySummaryRow(result, way);
      for (std::size_t c = 0; c < cells.size(); ++c)
        book.Put(summary, row, static_cast<int>(c), cells[c]);
      ++row;
    }
    // A blank row separates the comparison rows from the interval length and the notes, which all
    // go in column 0.
    ++row;
    book.Put(summary, row++, 0, "Длина интервала, мин: " + std::to_string(profile.minutes));
    for (const std::string& note : DayNotes(result, profile)) book.Put(summary, row++, 0, note);
    stored = book.Store(fileName, control);
  };
  RunStore(control, store);
  return stored;
}

}  // namespace hydro
