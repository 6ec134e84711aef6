/*
 * Reads one worksheet of an .xlsx or .ods package in two passes. First a light scan of the sheet
 * XML gathers the facts orcus leaves out. Then orcus parses the package through FirstSheetFactory
 * into a ValueCollector. The scanned facts are added after orcus's pass, and repeated rows are
 * copied last; every failure leaves as an EWorkbookError or EOutOfMemory.
 */
#include "workbook/read/package_reader.h"

#include <algorithm>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>

#include "tables/errors.h"
#include "workbook/read/first_sheet_factory.h"
#include "workbook/read/package_cell_facts.h"
#include "workbook/read/reader_errors.h"
#include "workbook/read/value_collector.h"
#include "workbook/workbook_limits.h"

namespace hydro {
namespace {

namespace ss = orcus::spreadsheet;

KnownCells Known(const PackageCellFacts& facts) {
  KnownCells known;
  // Each cell holding a formula's result, for a run spread over at most kMaxSheetCols columns, is
  // handed to the factory as known.
  for (const PackageCellFacts::Value& v : facts.values)
    if (v.formula)
      for (int i = 0; i < std::min(v.count, kMaxSheetCols); ++i)
        known.insert(CellKey(v.row, v.col + i));
  return known;
}

// The values orcus does not hand on, then the copies of repeated rows.
void AddFacts(const PackageCellFacts& facts, ValueCollector& values) {
  for (const PackageCellFacts::Value& v : facts.values) {
    for (int i = 0; i < v.count; ++i) {
      if (v.kind == CellKind::kBoolean) {
        values.Boolean(v.row, v.col + i, v.truth);
      } else if (v.kind == CellKind::kNumber) {
        values.Number(v.row, v.col + i, v.number);
      } else {
        values.Text(v.row, v.col + i, v.kind, facts.Text(v));
      }
    }
  }
  // Runs after all values are in, so the copies of a repeated row carry the scanned values too. It
  // adds count - 1 copies because the first copy is already filled.
  for (const PackageCellFacts::RepeatedRow& r : facts.repeatedRows)
    values.RepeatRow(r.row, r.count - 1);
}

}  // namespace

SheetValues ReadPackage(std::string_view content, const ZipPackage& package, PackageFormat format,
                        const std::string& fileName, int sheet) {
  const bool xlsx = format == PackageFormat::kXlsx;
  ValueCollector values(fileName);
  try {
    const PackageCellFacts facts =
        xlsx ? ScanXlsxCells(package, fileName, sheet) : ScanOdsCells(package, fileName, sheet);
    const KnownCells known = Known(facts);
    // The document holds the strings and styles only; its sheets stay empty,
    // of one cell each, which spares ixion a column store per column.
    ss::document document{ss::range_size_t{1, 1}};
    FirstSheetFactory factory(document, values, known, xlsx, sheet);
    if (xlsx) {
      orcus::orcus_xlsx filter(&factory);
      filter.read_stream(content);
    } else {
      orcus::orcus_ods filter(&factory);
      filter.read_stream(content);
    }
    // Checked after parsing: a package whose sheet never reached the factory is refused.
    if (!factory.HasSheet()) throw WorkbookWithoutSheets(fileName);
    AddFacts(facts, values);
  } catch (const EWorkbookError&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory(std::string(messages::kOutOfMemory));
  } catch (const std::exception& e) {
    // Any other standard exception, such as unreadable XML from the scan or from orcus, becomes a
    // damaged-workbook error carrying its message.
    throw DamagedWorkbook(fileName, e.what());
  }
  return values.Build();
}

}  // namespace hydro
