#include "workbook/write/operating_chart_workbook.h"

#include "tables/number_text.h"

namespace hydro {
namespace {

std::string FixedOrNone(const std::optional<double>& value) {
  return value ? FixedText(*value) : std::string(kNoFigure);
}

}  // namespace

std::vector<std::string> OperatingChartHeadings(int units) {
  std::vector<std::string> headings = {"Суммарная мощность"};
  for (int u = 1; u <= units; ++u) {
    headings.push_back("Мощность агрегата " + std::to_string(u));
    headings.push_back("Расход агрегата " + std::to_string(u) + ", м3/с");
  }
  for (const char* heading :
       {"Суммарный расход, м3/с", "КПД ГЭС, %", "Расход при равной загрузке, м3/с",
        "Экономия воды, м3/с", "Экономия воды, %"})
    headings.emplace_back(heading);
  return headings;
}

std::vector<std::string> OperatingChartRow(const OperatingChart& chart, std::size_t level) {
  std::vector<std::string> row = {chart.powerText[level]};
  for (int u = 1; u <= chart.units; ++u) {
    row.push_back(NumberText(chart.Load(level, u)));
    row.push_back(NumberText(chart.Flow(level, u)));
  }
  row.push_back(NumberText(chart.flowSum[level]));
  row.push_back(FixedOrNone(chart.efficiency[level]));
  row.push_back(FixedOrNone(chart.equalFlow[level]));
  const std::optional<WaterSaved> saved = chart.Saved(level);
  row.push_back(saved ? FixedText(saved->flow) : std::string(kNoFigure));
  row.push_back(FixedOrNone(saved ? saved->percent : std::nullopt));
  return row;
}

StoreResult SaveOperatingChart(const OperatingChart& chart, const std::string& fileName) {
  WorkbookWriter book;
  const std::vector<std::string> headings = OperatingChartHeadings(chart.units);
  for (std::size_t c = 0; c < headings.size(); ++c) book.Put(0, static_cast<int>(c), headings[c]);
  for (std::size_t level = 0; level < chart.Levels(); ++level) {
    const std::vector<std::string> row = OperatingChartRow(chart, level);
    for (std::size_t c = 0; c < row.size(); ++c)
      book.Put(static_cast<int>(level) + 1, static_cast<int>(c), row[c]);
  }
  return book.Store(fileName);
}

}  // namespace hydro
