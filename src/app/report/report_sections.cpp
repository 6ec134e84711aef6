// The report's sections, one function each: a section is added by writing
// its function and listing it in kSections.
#include "app/report/report_sections.h"

#include <iterator>
#include <memory>

#include "tables/number_text.h"
#include "workbook/write/day_plan_workbook.h"
#include "workbook/write/operating_chart_workbook.h"

namespace hydro {
namespace {

// The pictures' proportions: the chart is drawn as the picture is, only
// sharper.
constexpr double kOperatingChartAspect = 900.0 / 1400.0;
// Drawn with the same proportions as the operating chart.
constexpr double kHeadsChartAspect = 900.0 / 1400.0;
// The day plan is drawn taller than the other charts.
constexpr double kDayPlanAspect = 1000.0 / 1400.0;

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  // The search goes on after the inserted text, so a replacement that contains `what` is not
  // replaced again.
  for (std::size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// Running text with its units written as in the headings.
std::string Units(const std::string& text) {
  // "м3/с" becomes "м³/с", matching the headings.
  return Replaced(text, "м3", "м³");
}

std::vector<std::string> Headings(const std::vector<std::string>& headings) {
  std::vector<std::string> out;
  // Each heading goes through ReportHeading for its units.
  for (const std::string& h : headings) out.push_back(ReportHeading(h));
  return out;
}

std::string ZonesText(const std::vector<ForbiddenZone>& zones) {
  std::string text;
  for (const ForbiddenZone& z : zones)
    text += (text.empty() ? "" : "; ") + NumberText(z.from) + "–" + NumberText(z.to);
  // Zones are written as "from–to" and joined with "; ". A unit without zones shows kNoFigure.
  return text.empty() ? std::string(kNoFigure) : text;
}

void StationInputs(const ReportSources& s, Report& report) {
  // A station without units gives no section.
  if (!s.station || s.station->UnitCount() == 0) return;
  const Station& station = *s.station;
  ReportSection section{"Исходные данные станции", {}};
  // Any limitsMode other than 0 or 1 is reported as not set.
  const char* mode = station.limitsMode == 0 ? "одинаковые для всех агрегатов"
                     : station.limitsMode == 1 ? "свои у каждого агрегата"
                                               : "не заданы";
  section.blocks.push_back(ReportText{
      "Агрегатов: " + std::to_string(station.UnitCount()) +
      "; точек характеристик: " + std::to_string(station.PointCount()) + "; шаг сетки мощности: " +
      std::to_string(station.step) + " кВт; ограничения и напоры: " + mode + "."});
  if (s.family) {
    std::string heads;
    for (const HeadSheet& sheet : s.family->Sheets())
      heads += (heads.empty() ? "" : "; ") + HeadText(sheet.head);
    section.blocks.push_back(ReportText{"Семейство характеристик «" + s.familyFile +
                                        "», напоры листов: " + heads +
                                        " м; расходы агрегатов взяты из него при их напорах."});
  }
  ReportTable units{
      "Агрегаты",
      {"Агрегат", "Pmin, кВт", "Pmax, кВт", "Напор H, м", "В ремонте", "Запрещённые зоны, кВт"},
      station.units.size(),
      [&station](std::size_t r, int c) -> std::string {
        const StationUnit& u = station.units[r];
        switch (c) {
          case 0:
            return std::to_string(r + 1);
          case 1:
            return NumberText(u.pmin);
          case 2:
            return NumberText(u.pmax);
          case 3:
            return NumberText(u.head);
          case 4:
            return u.restriction.inRepair ? "да" : "нет";
          default:
            return ZonesText(u.restriction.zones);
        }
      },
      1,
      {false, false, false, false, true, true}};
  section.blocks.push_back(std::move(units));
  std::vector<std::string> flowHeadings{"Мощность P, кВт"};
  // One flow column per unit beside the power column. With many units the table is split into
  // parts, with the power column repeated in each.
  for (int u = 1; u <= station.UnitCount(); ++u)
    flowHeadings.push_back("Q агрегата " + std::to_string(u) + ", м³/с");
  section.blocks.push_back(
      ReportTable{"Расходные характеристики", flowHeadings, station.powerPoints.size(),
                  [&station](std::size_t r, int c) -> std::string {
                    if (c == 0) return NumberText(station.powerPoints[r]);
                    // Column c reads unit c − 1's flow at power point r. A missing flow shows
                    // kNoFigure.
                    const std::optional<double>& q = station.units[c - 1].flow[r];
                    return q ? NumberText(*q) : std::string(kNoFigure);
                  }});
  report.sections.push_back(std::move(section));
}

void Distribution(const ReportSources& s, Report& report) {
  // Row 0 of SG_3 is not shown, so fewer than 2 rows leaves nothing to report.
  if (!s.split || s.split->RowCount() < 2) return;
  const TextTable& SG_3 = *s.split;
  ReportSection section{"Распределение нагрузки", {}};
  section.blocks.push_back(ReportText{"Распределяемая мощность: " + s.distributedPower + " кВт."});
  section.blocks.push_back(ReportTable{
      "Нагрузка и расход агрегатов",
      {"Агрегат", "Нагрузка, кВт", "Расход, м³/с"},
      static_cast<std::size_t>(SG_3.RowCount() - 1),
      [&SG_3](std::size_t r, int c) { return std::string(SG_3.Cell(c, static_cast<int>(r) + 1)); },
      1,
      {true}});
  report.sections.push_back(std::move(section));
}

void OperatingChartSection(const ReportSources& s, Report& report) {
  if (!s.operatingChart) return;
  const OperatingChart& chart = *s.operatingChart;
  ReportSection section{"Режимная карта", {}};
  section.blocks.push_back(ReportText{"Уровней мощности: " + std::to_string(chart.Levels()) +
                                      "; агрегатов: " + std::to_string(chart.units) + "."});
  section.blocks.push_back(ReportChart{ReportChartKind::OperatingChart, &chart, nullptr, nullptr,
                                       nullptr, kOperatingChartAspect});
  // The chart comes before its table, so the section's title is kept with the chart's lines.
  section.blocks.push_back(ReportTable{
      "Режимная карта по уровням мощности", Headings(OperatingChartHeadings(chart.units)),
      chart.Levels(), [&chart](std::size_t r, int c) { return OperatingChartCell(chart, r, c); }});
  report.sections.push_back(std::move(section));
}

void HeadsChartSection(const ReportSources& s, Report& report) {
  // The text reads the first and last heads, so a chart with no heads gives no section.
  if (!s.headsChart || s.headsChart->heads.empty()) return;
  const HeadsChart& chart = *s.headsChart;
  ReportSection section{"Режимная карта по напорам", {}};
  section.blocks.push_back(
      ReportText{"Напоры от " + HeadText(chart.heads.front()) + " до " +
                 HeadText(chart.heads.back()) + " м (" + std::to_string(chart.heads.size()) +
                 "), уровней мощности: " + std::to_string(chart.power.size()) + "."});
  section.blocks.push_back(ReportChart{ReportChartKind::HeadsChart, nullptr, &chart, nullptr,
                                       nullptr, kHeadsChartAspect});
  report.sections.push_back(std::move(section));
}

void DayPlanSection(const ReportSources& s, Report& report) {
  // Both the result and the profile are needed for the cells and the chart.
  if (!s.dayResult || !s.dayProfile) return;
  const DayResult& result = *s.dayResult;
  const DayProfile& day = *s.dayProfile;
  ReportSection section{"Суточный график", {}};
  section.blocks.push_back(ReportText{"Интервалов: " + std::to_string(result.plan.Intervals()) +
                                      "; длина интервала: " + std::to_string(day.minutes) +
                                      " мин."});
  section.blocks.push_back(ReportTable{"План на сутки",
                                       Headings(DayPlanHeadings(result.plan.units)),
                                       static_cast<std::size_t>(result.plan.Intervals()),
                                       [&result, &day](std::size_t r, int c) {
                                         return DayPlanCell(result, day, static_cast<int>(r), c);
                                       },
                                       2,
                                       {false, true}});
  // The summary rows are computed once. Every copy of the cell function shares them, so they live
  // as long as the table.
  auto ways = std::make_shared<std::vector<DayWayRow>>(DayWays(result));
  section.blocks.push_back(ReportTable{
      "Итоги плана и сравнение",
      Headings(DaySummaryHeadings()),
      ways->size(),
      [&result, ways](std::size_t r, int c) { return DaySummaryRow(result, (*ways)[r])[c]; },
      1,
      {true}});
  for (const std::string& note : DayNotes(result, day))
    section.blocks.push_back(ReportText{Units(note)});
  section.blocks.push_back(
      ReportChart{ReportChartKind::DayPlan, nullptr, nullptr, &result, &day, kDayPlanAspect});
  report.sections.push_back(std::move(section));
}

using SectionMaker = void (*)(const ReportSources&, Report&);
// The sections appear in this order. Each maker adds nothing when its data is missing.
constexpr SectionMaker kSections[] = {StationInputs, Distribution, OperatingChartSection,
                                      HeadsChartSection, DayPlanSection};

}  // namespace

std::string ReportHeading(const std::string& heading) {
  std::string text = Units(heading);
  const bool hasUnit = text.find(',') != std::string::npos;
  // A heading without a comma that starts with a power word gets the unit: "Мощность" becomes
  // "Мощность, кВт", while "Нагрузка, кВт" is kept as it is.
  for (const char* power : {"Суммарная мощность", "Мощность", "Нагрузка"})
    if (!hasUnit && text.starts_with(power)) return text + ", кВт";
  return text;
}

Report MakeReport(const ReportSources& s) {
  Report report;
  report.title = kReportTitle;
  // An unsaved station and a missing calculation are written out in words rather than left blank.
  report.titleLines = {
      "Файл станции: " + (s.stationFile.empty() ? std::string("не сохранён") : s.stationFile),
      "Дата и время расчёта: " +
          (s.calculatedAt.empty() ? std::string("расчёт не выполнен") : s.calculatedAt),
      "Версия программы: " + s.version};
  for (const SectionMaker make : kSections) make(s, report);
  return report;
}

}  // namespace hydro
