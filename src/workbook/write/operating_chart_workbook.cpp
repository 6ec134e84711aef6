/*
 * Turns the operating chart into a table with one row per power level. OperatingChartHeadings
 * names the columns, OperatingChartCell gives any cell's text and OperatingChartRow a whole row.
 * SaveOperatingChart writes the same layout to a workbook, putting load, flow and total flow as
 * numbers wherever their shown text reads back to a usable double, and the rest as text. It asks
 * the control whether to continue every 1024 levels and stops with a cancelled result when told
 * to.
 */
#include "workbook/write/operating_chart_workbook.h"

#include <cmath>

#include "tables/number_text.h"

namespace hydro {
namespace {

std::string FixedOrNone(const std::optional<double>& value) {
  // An absent figure shows kNoFigure; a present one goes through FixedText.
  return value ? FixedText(*value) : std::string(kNoFigure);
}

std::optional<double> SavedFlow(const std::optional<WaterSaved>& saved) {
  // Keeps only the flow part of a saving; an absent saving stays absent.
  return saved ? std::optional(saved->flow) : std::nullopt;
}

std::optional<double> SavedPercent(const std::optional<WaterSaved>& saved) {
  // percent is itself optional, so a saving can exist without a per cent.
  return saved ? saved->percent : std::nullopt;
}

// What a cell of the station's figures shows, as text.
std::string StationCell(const OperatingChart& chart, std::size_t level, OperatingChartColumn c) {
  // The column's offset past the unit columns selects the case; a value outside the listed cases
  // falls through to an empty text.
  switch (c) {
    case OperatingChartColumn::TotalFlow:
      return NumberText(chart.flowSum[level]);
    case OperatingChartColumn::Efficiency:
      return FixedOrNone(chart.efficiency[level]);
    case OperatingChartColumn::AllUnitsFlow:
      return FixedOrNone(chart.equalFlow[level]);
    case OperatingChartColumn::AllUnitsSaved:
      return FixedOrNone(SavedFlow(chart.Saved(level)));
    case OperatingChartColumn::AllUnitsPercent:
      return FixedOrNone(SavedPercent(chart.Saved(level)));
    case OperatingChartColumn::Running:
      return std::to_string(chart.Running(level));
    case OperatingChartColumn::FewestUnits:
      // The fewest-units columns show kNoFigure for a level that has no fewest-units entry.
      return chart.fewest[level] ? std::to_string(chart.fewest[level]->units)
                                 : std::string(kNoFigure);
    case OperatingChartColumn::FewestFlow:
      return FixedOrNone(chart.fewest[level] ? std::optional(chart.fewest[level]->flow)
                                             : std::nullopt);
    case OperatingChartColumn::FewestSaved:
      return FixedOrNone(SavedFlow(chart.SavedAgainstFewest(level)));
    case OperatingChartColumn::FewestPercent:
      return FixedOrNone(SavedPercent(chart.SavedAgainstFewest(level)));
  }
  return {};
}

// A number column's value as its NumberText reads back, without the text.
bool PutNumberAsShown(WorkbookWriter& book, int row, int col, double x) {
  long double value;
  // NumberTextValue gives the value that x's NumberText shows; false sends the caller back to
  // putting text.
  if (!NumberTextValue(x, value)) return false;
  const double stored = static_cast<double>(value);
  // A value that turns infinite, or that underflows to 0 as a double, is rejected so the stored
  // number cannot differ from the text in those ways.
  if (!std::isfinite(stored) || (stored == 0 && value != 0)) return false;
  book.PutNumber(row, col, stored);
  return true;
}

// Rows between two reports to the control while the cells are put.
constexpr std::size_t kRowsPerReport = 1024;

}  // namespace

// Column 0 is the total power, then a load and a flow per unit, then the ten station headings in
// the order StationCell's cases follow.
std::vector<std::string> OperatingChartHeadings(int units) {
  std::vector<std::string> headings = {"Суммарная мощность, кВт"};
  for (int u = 1; u <= units; ++u) {
    headings.push_back("Мощность агрегата " + std::to_string(u) + ", кВт");
    headings.push_back("Расход агрегата " + std::to_string(u) + ", м3/с");
  }
  for (const char* heading :
       {"Суммарный расход, м3/с", "КПД ГЭС, %", "Расход при равной загрузке, м3/с",
        "Экономия воды, м3/с", "Экономия воды, %", "Агрегатов в работе",
        "Наименьшее число агрегатов", "Расход при равной загрузке наименьшего числа, м3/с",
        "Экономия против наименьшего числа, м3/с", "Экономия против наименьшего числа, %"})
    headings.emplace_back(heading);
  return headings;
}

std::string OperatingChartCell(const OperatingChart& chart, std::size_t level, int col) {
  if (col == 0) return chart.powerText[level];
  const int N = chart.units;
  if (col <= 2 * N) {
    // Unit columns alternate load (odd) and flow (even); e.g. col 3 gives unit 2's load and col 4
    // unit 2's flow.
    const int u = (col + 1) / 2;
    return NumberText(col % 2 == 1 ? chart.Load(level, u) : chart.Flow(level, u));
  }
  // The offset past the unit columns becomes the station column; e.g. with N=2, col 5 becomes the
  // column value 0.
  return StationCell(chart, level, static_cast<OperatingChartColumn>(col - 1 - 2 * N));
}

std::vector<std::string> OperatingChartRow(const OperatingChart& chart, std::size_t level) {
  std::vector<std::string> row;
  const int columns = OperatingChartColumns(chart.units);
  row.reserve(columns);
  for (int c = 0; c < columns; ++c) row.push_back(OperatingChartCell(chart, level, c));
  return row;
}

StoreResult SaveOperatingChart(const OperatingChart& chart, const std::string& fileName,
                               StoreControl* control) {
  StoreResult result;
  const auto store = [&] {
    WorkbookWriter book;
    const std::vector<std::string> headings = OperatingChartHeadings(chart.units);
    for (std::size_t c = 0; c < headings.size(); ++c) book.Put(0, static_cast<int>(c), headings[c]);
    const int N = chart.units;
    const int columns = OperatingChartColumns(N);
    const auto levels = static_cast<std::int64_t>(chart.Levels());
    for (std::size_t level = 0; level < chart.Levels(); ++level) {
      // Reports before levels 0, 1024, 2048 and so on; a false answer returns a cancelled result
      // before Store is reached.
      if (control && level % kRowsPerReport == 0 &&
          !control->Continue(StoreStep::Collecting, static_cast<std::int64_t>(level), levels)) {
        result = {false, CancelledStoreText(fileName), true};
        return;
      }
      const int row = static_cast<int>(level) + 1;
      book.Put(row, 0, chart.powerText[level]);
      // Loads, flows and the total flow are the most of the cells: their
      // numbers are put as their texts read, without making the texts.
      for (int col = 1; col <= 2 * N + 1; ++col) {
        // Col 2N+1 is the total flow; below it, odd columns are loads and even columns are flows,
        // with col/2 giving the same unit as (col+1)/2 does for an even col.
        const double x = col > 2 * N    ? chart.flowSum[level]
                         : col % 2 == 1 ? chart.Load(level, (col + 1) / 2)
                                        : chart.Flow(level, col / 2);
        // Falls back to the text cell where no number matches what NumberText shows.
        if (!PutNumberAsShown(book, row, col, x))
          book.Put(row, col, OperatingChartCell(chart, level, col));
      }
      // The remaining station columns always go in as text.
      for (int col = 2 * N + 2; col < columns; ++col)
        book.Put(row, col, OperatingChartCell(chart, level, col));
    }
    // The book is stored only after every level has been put.
    result = book.Store(fileName, control);
  };
  RunStore(control, store);
  return result;
}

}  // namespace hydro
