/*
 * Adds the sheets that hold the net head inputs: upstream level, tailwater curve, penstocks and
 * penstock losses. Each sheet is new, with its headings in row 0 and its data from row 1.
 */
#include "workbook/write/net_head_book.h"

#include "tables/number_text.h"
#include "workbook/station_layout.h"

namespace hydro {
namespace {

std::string Number(double value) {
  return NumberText(static_cast<long double>(value));
}

// N comes from the array's type, so each list of headings is written whole without a separate
// count.
template <std::size_t N>
int SheetWithHeadings(WorkbookWriter& book, const char* name, const char* const (&headings)[N]) {
  const int sheet = book.AddSheet(name);
  for (std::size_t c = 0; c < N; ++c) book.Put(sheet, 0, static_cast<int>(c), headings[c]);
  return sheet;
}

}  // namespace

void PutNetHeadSheets(WorkbookWriter& book, const NetHeadInputs& inputs) {
  const int upstream = SheetWithHeadings(book, kUpstreamSheet, kUpstreamHeadings);
  // Without a known upstream level, the sheet keeps only its headings.
  if (inputs.upstreamLevel) book.Put(upstream, 1, 0, Number(*inputs.upstreamLevel));
  const int tailwater = SheetWithHeadings(book, kTailwaterSheet, kTailwaterHeadings);
  int row = 1;
  for (const auto& [discharge, level] : inputs.tailwater.points) {
    book.Put(tailwater, row, 0, Number(discharge));
    book.Put(tailwater, row++, 1, Number(level));
  }
  const int penstocks = SheetWithHeadings(book, kPenstocksSheet, kPenstockHeadings);
  const int losses = SheetWithHeadings(book, kPenstockLossSheet, kPenstockLossHeadings);
  // The loss sheet keeps its own row counter, because a penstock adds one row there per table
  // point, each repeating the penstock's name.
  int lossRow = 1;
  row = 1;
  for (const Penstock& penstock : inputs.penstocks) {
    std::string units;
    // Joins the unit numbers with ", "; e.g. {1, 2, 3} gives "1, 2, 3".
    for (int u : penstock.units) units += (units.empty() ? "" : ", ") + std::to_string(u);
    book.Put(penstocks, row, 0, penstock.name);
    book.Put(penstocks, row, 1, units);
    // k is written only for a penstock without a loss table; a penstock with a table gets its
    // points on the loss sheet instead.
    if (penstock.lossTable.points.empty()) book.Put(penstocks, row, 2, Number(penstock.k));
    ++row;
    for (const auto& [flow, loss] : penstock.lossTable.points) {
      book.Put(losses, lossRow, 0, penstock.name);
      book.Put(losses, lossRow, 1, Number(flow));
      book.Put(losses, lossRow++, 2, Number(loss));
    }
  }
}

}  // namespace hydro
