/*
 * Writes the chart over heads as three sheets with the same grid, one quantity each. PutSheet puts
 * the heads across row 0 and the power texts down column 0, and takes each cell's text from a
 * callback given the head and level indices. HeadsChartBook passes one callback per quantity, and
 * SaveHeadsChart stores the result under RunStore.
 */
#include "workbook/write/heads_chart_workbook.h"

#include <functional>

#include "tables/number_text.h"
#include "workbook/write/operating_chart_workbook.h"

namespace hydro {
namespace {

void PutSheet(WorkbookWriter& book, int sheet, const HeadsChart& chart, const char* corner,
              const std::function<std::string(std::size_t, std::size_t)>& cell) {
  book.Put(sheet, 0, 0, corner);
  for (std::size_t h = 0; h < chart.heads.size(); ++h)
    book.Put(sheet, 0, static_cast<int>(h) + 1, HeadText(chart.heads[h]));
  // powerText is indexed by the same r as power, so it needs at least as many entries.
  for (std::size_t r = 0; r < chart.power.size(); ++r) {
    const int row = static_cast<int>(r) + 1;
    book.Put(sheet, row, 0, chart.powerText[r]);
    for (std::size_t h = 0; h < chart.heads.size(); ++h)
      book.Put(sheet, row, static_cast<int>(h) + 1, cell(h, r));
  }
}

}  // namespace

WorkbookWriter HeadsChartBook(const HeadsChart& chart, const char* corner) {
  WorkbookWriter book;
  book.NameFirstSheet(kHeadsFlowSheet);
  PutSheet(book, 0, chart, corner, [&](std::size_t h, std::size_t r) {
    // The chart's figures are indexed [head][level]; an empty value shows kNoFigure.
    const auto& v = chart.flow[h][r];
    return v ? NumberText(static_cast<long double>(*v)) : std::string(kNoFigure);
  });
  // AddSheet's returned index is used at once for the new sheet's cells, so the sheets come in the
  // order flow, running, efficiency.
  PutSheet(book, book.AddSheet(kHeadsRunningSheet), chart, corner,
           [&](std::size_t h, std::size_t r) {
             const auto& v = chart.running[h][r];
             return v ? std::to_string(*v) : std::string(kNoFigure);
           });
  PutSheet(book, book.AddSheet(kHeadsEfficiencySheet), chart, corner,
           [&](std::size_t h, std::size_t r) {
             const auto& v = chart.efficiency[h][r];
             // Efficiency goes through FixedText, whereas flow uses NumberText.
             return v ? FixedText(static_cast<long double>(*v)) : std::string(kNoFigure);
           });
  return book;
}

StoreResult SaveHeadsChart(const HeadsChart& chart, const std::string& fileName,
                           StoreControl* control) {
  StoreResult result;
  // Uses the default corner text.
  const auto store = [&] { result = HeadsChartBook(chart).Store(fileName, control); };
  RunStore(control, store);
  return result;
}

}  // namespace hydro
