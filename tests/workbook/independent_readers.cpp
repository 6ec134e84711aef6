/*
 * Reads the first sheet of a written workbook back through a library other than the program's own
 * reader, so tests can compare what was actually stored. ReadBackXlsx parses with orcus into its
 * spreadsheet document and walks the data range through the ixion model. ReadBackXls walks
 * FreeXL's worksheet dimensions. ReadBackByName picks one of the two by IsXlsName. Both give a map
 * keyed (row, column) from zero that holds only numbers, texts and, for xlsx, truth values; other
 * cells are left out.
 */
#include "workbook/independent_readers.h"

#include <freexl.h>

#include <iomanip>
#include <ixion/cell_access.hpp>
#include <ixion/model_context.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/sheet.hpp>
#include <ostream>
#include <stdexcept>

#include "workbook/write/workbook_writer.h"

namespace hydro::testing {

StoredCell Num(double v) {
  // The text stays empty for a number, so two number cells compare equal exactly when their
  // numbers do.
  return {'n', v, {}};
}
StoredCell Str(std::string s) {
  return {'s', 0, std::move(s)};
}

std::ostream& operator<<(std::ostream& os, const StoredCell& c) {
  if (c.kind == 's') return os << "text \"" << c.text << "\"";
  // Seventeen significant digits print any double so that it reads back to the same value, so
  // cells differing in the last bit show differently in a failure message.
  return os << c.kind << ' ' << std::setprecision(17) << c.number;
}

StoredCells ReadBackXlsx(const std::string& path) {
  namespace ss = orcus::spreadsheet;
  // The document is sized to the xlsx sheet limit, 1048576 rows by 16384 columns, so any cell a
  // file can hold fits.
  ss::document doc{ss::range_size_t{1048576, 16384}};
  ss::import_factory factory{doc};
  orcus::orcus_xlsx filter(&factory);
  filter.read_file(path);
  StoredCells cells;
  const ixion::abs_range_t range = doc.get_sheet(0)->get_data_range();
  // An empty sheet gives an invalid range, and the map then stays empty.
  if (!range.valid()) return cells;
  const ixion::model_context& model = doc.get_model_context();
  // The loops start at zero, not at the range's first corner, so keys stay absolute; empty cells
  // fall to the default case and are skipped.
  for (int r = 0; r <= range.last.row; ++r) {
    for (int c = 0; c <= range.last.column; ++c) {
      const ixion::cell_access cell = model.get_cell_access(ixion::abs_address_t(0, r, c));
      switch (cell.get_value_type()) {
        case ixion::cell_value_t::numeric:
          cells[{r, c}] = Num(cell.get_numeric_value());
          break;
        case ixion::cell_value_t::string:
          cells[{r, c}] = Str(std::string(cell.get_string_value()));
          break;
        case ixion::cell_value_t::boolean:
          // A truth value is kept as kind 'b' with 1 or 0, so it never equals a number cell of the
          // same value.
          cells[{r, c}] = {'b', cell.get_boolean_value() ? 1.0 : 0.0, {}};
          break;
        default:
          break;
      }
    }
  }
  return cells;
}

StoredCells ReadBackXls(const std::string& path) {
  const void* handle = nullptr;
  if (freexl_open(path.c_str(), &handle) != FREEXL_OK) throw std::runtime_error("freexl_open");
  StoredCells cells;
  unsigned int rows = 0;
  unsigned short cols = 0;
  // Sheet 0 is selected before its dimensions are asked; rows and columns are counts, so the loops
  // stop below them.
  freexl_select_active_worksheet(handle, 0);
  freexl_worksheet_dimensions(handle, &rows, &cols);
  for (unsigned int r = 0; r < rows; ++r) {
    for (unsigned short c = 0; c < cols; ++c) {
      FreeXL_CellValue v;
      freexl_get_cell_value(handle, r, c, &v);
      const std::pair<int, int> at{static_cast<int>(r), c};
      if (v.type == FREEXL_CELL_DOUBLE) cells[at] = Num(v.value.double_value);
      // An integer cell also becomes a number, so FreeXL's two numeric kinds compare alike; any
      // other cell type is skipped.
      if (v.type == FREEXL_CELL_INT) cells[at] = Num(v.value.int_value);
      if (v.type == FREEXL_CELL_TEXT || v.type == FREEXL_CELL_SST_TEXT)
        cells[at] = Str(v.value.text_value);
    }
  }
  freexl_close(handle);
  return cells;
}

StoredCells ReadBackByName(const std::string& path) {
  return IsXlsName(path) ? ReadBackXls(path) : ReadBackXlsx(path);
}

}  // namespace hydro::testing
