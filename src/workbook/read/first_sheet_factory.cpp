/*
 * Sends the cells of one chosen sheet of an orcus import into a ValueCollector and reads past
 * every other sheet. The factory keeps orcus's own document for shared strings, styles and names,
 * but each sheet orcus asks for is swapped for one of two sinks: FirstSheet for the sheet at the
 * wanted index, IgnoredSheet for the rest. Sinks holds the resolver and both sheets, so their
 * addresses stay valid for as long as the factory lives. Saved formula results are stored as plain
 * values, and a formula cell with no result throws unless its cell is in the known set.
 */
#include "workbook/read/first_sheet_factory.h"

#include <cmath>
#include <ixion/model_context.hpp>
#include <stdexcept>

#include "workbook/cell_address.h"
#include "workbook/read/date_text.h"
#include "workbook/read/reader_errors.h"
#include "workbook/workbook_limits.h"

namespace hydro {
namespace {

namespace ss = orcus::spreadsheet;
namespace iface = orcus::spreadsheet::iface;

// Cell addresses in the sheet ("A1", "$B$7", "Sheet1!C3"). orcus's own
// resolver takes an address such as LOG10 for the function of that name.
class ReferenceResolver : public iface::import_reference_resolver {
 public:
  // Only the part after the last '!' is read, so a sheet prefix such as "Sheet1!" is dropped and
  // not checked against the sheet being read; an address ParseCellAddress refuses throws
  // invalid_argument.
  ss::src_address_t resolve_address(std::string_view address) override {
    const std::size_t bang = address.rfind('!');
    if (bang != std::string_view::npos) address.remove_prefix(bang + 1);
    int row = 0;
    int col = 0;
    if (!ParseCellAddress(address, row, col))
      throw std::invalid_argument(std::string(address) + " is not a valid cell address");
    ss::src_address_t a{};
    a.row = row;
    a.column = col;
    return a;
  }
  // A range without ':' is one cell, first and last the same; "A1:B3" gives first A1 and last B3,
  // each part passing through resolve_address.
  ss::src_range_t resolve_range(std::string_view range) override {
    const std::size_t colon = range.find(':');
    ss::src_range_t r{};
    r.first = resolve_address(range.substr(0, colon));
    r.last = colon == std::string_view::npos ? r.first : resolve_address(range.substr(colon + 1));
    return r;
  }
};

// A formula cell: its saved result goes in as the cell's value.
class FormulaCell : public iface::import_formula {
 public:
  FormulaCell(ValueCollector& values, const KnownCells& known) : values_(values), known_(known) {}
  // Each formula cell starts with its position, which clears done_ so that a result of the
  // previous cell does not count for this one.
  void set_position(ss::row_t row, ss::col_t col) override {
    row_ = row;
    col_ = col;
    done_ = false;
  }
  void set_formula(ss::formula_grammar_t, std::string_view) override {}
  void set_shared_formula_index(std::size_t) override {}
  void set_result_string(std::string_view value) override {
    values_.Text(row_, col_, CellKind::kText, value);
    done_ = true;
  }
  void set_result_value(double value) override {
    if (std::isnan(value)) return;  // no saved result
    values_.Number(row_, col_, value);
    done_ = true;
  }
  void set_result_bool(bool value) override {
    values_.Boolean(row_, col_, value);
    done_ = true;
  }
  // An empty result is stored as empty text, so the cell counts as done and commit does not throw.
  void set_result_empty() override {
    values_.Text(row_, col_, CellKind::kText, {});
    done_ = true;
  }
  // A result orcus does not hand on (a truth value, an error) comes from our
  // own walk through the sheet; any other missing result is not in the file.
  void commit() override {
    if (!done_ && !known_.count(CellKey(row_, col_)))
      throw FormulaWithoutValue(values_.FileName(), row_, col_);
  }

 private:
  ValueCollector& values_;
  const KnownCells& known_;
  ss::row_t row_ = 0;
  ss::col_t col_ = 0;
  bool done_ = false;
};

// Array results arrive cell by cell with their own positions; a NaN result is dropped, and commit
// throws for nothing.
class ArrayFormula : public iface::import_array_formula {
 public:
  explicit ArrayFormula(ValueCollector& values) : values_(values) {}
  void set_range(const ss::range_t&) override {}
  void set_formula(ss::formula_grammar_t, std::string_view) override {}
  void set_result_string(ss::row_t row, ss::col_t col, std::string_view value) override {
    values_.Text(row, col, CellKind::kText, value);
  }
  void set_result_value(ss::row_t row, ss::col_t col, double value) override {
    if (!std::isnan(value)) values_.Number(row, col, value);
  }
  void set_result_bool(ss::row_t row, ss::col_t col, bool value) override {
    values_.Boolean(row, col, value);
  }
  void set_result_empty(ss::row_t row, ss::col_t col) override {
    values_.Text(row, col, CellKind::kText, {});
  }
  void commit() override {}

 private:
  ValueCollector& values_;
};

// The first worksheet: every value goes to the collector; in an .xlsx sheet,
// numbers and truth values only come from our own walk (see package_cell_facts.h),
// which sees every one of them, so that each is kept once.
class FirstSheet : public iface::import_sheet {
 public:
  // numbersFromWalk is the factory's xlsx flag: when set, set_value and set_bool drop their values
  // so that the walk's copy is the only one.
  FirstSheet(ValueCollector& values, const ixion::model_context& model, const KnownCells& known,
             bool numbersFromWalk)
      : values_(values),
        model_(model),
        formula_(values, known),
        array_(values),
        numbersFromWalk_(numbersFromWalk) {}
  iface::import_formula* get_formula() override { return &formula_; }
  iface::import_array_formula* get_array_formula() override { return &array_; }
  void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override {
    values_.Text(row, col, CellKind::kText, s);
  }
  // Shared strings are looked up in the document's model context; an id it does not hold throws
  // out_of_range.
  void set_string(ss::row_t row, ss::col_t col, ss::string_id_t id) override {
    const std::string* s = model_.get_string(id);
    if (!s) throw std::out_of_range("shared string index out of range");
    values_.Text(row, col, CellKind::kText, *s);
  }
  void set_value(ss::row_t row, ss::col_t col, double value) override {
    if (!numbersFromWalk_) values_.Number(row, col, value);
  }
  void set_bool(ss::row_t row, ss::col_t col, bool value) override {
    if (!numbersFromWalk_) values_.Boolean(row, col, value);
  }
  // Dates and times go in as text from DateTimeText, marked kOther rather than kText, and are kept
  // even where plain numbers come only from the walk.
  void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int hour,
                     int minute, double second) override {
    values_.Text(row, col, CellKind::kOther, DateTimeText(year, month, day, hour, minute, second));
  }
  void set_format(ss::row_t, ss::col_t, std::size_t) override {}
  void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, std::size_t) override {}
  void fill_down_cells(ss::row_t row, ss::col_t col, ss::row_t count) override {
    values_.FillDown(row, col, count);
  }
  // Both sinks report the fixed xlsx bounds as the sheet size, whatever the format being read.
  ss::range_size_t get_sheet_size() const override { return {kXlsxSheetRows, kXlsxSheetCols}; }

 private:
  ValueCollector& values_;
  const ixion::model_context& model_;
  FormulaCell formula_;
  ArrayFormula array_;
  bool numbersFromWalk_;
};

// Any later sheet: read past, nothing kept.
class IgnoredSheet : public iface::import_sheet {
 public:
  void set_auto(ss::row_t, ss::col_t, std::string_view) override {}
  void set_string(ss::row_t, ss::col_t, ss::string_id_t) override {}
  void set_value(ss::row_t, ss::col_t, double) override {}
  void set_bool(ss::row_t, ss::col_t, bool) override {}
  void set_date_time(ss::row_t, ss::col_t, int, int, int, int, int, double) override {}
  void set_format(ss::row_t, ss::col_t, std::size_t) override {}
  void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, std::size_t) override {}
  void fill_down_cells(ss::row_t, ss::col_t, ss::row_t) override {}
  ss::range_size_t get_sheet_size() const override { return {kXlsxSheetRows, kXlsxSheetCols}; }
};

}  // namespace

// Row in the high 32 bits, column in the low 32; each passes through uint32_t first, so a negative
// value does not sign-extend into the other half. Row 2, column 3 gives 0x0000000200000003.
std::uint64_t CellKey(int row, int col) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32) |
         static_cast<std::uint32_t>(col);
}

// first gets the xlsx flag as its numbersFromWalk.
struct FirstSheetFactory::Sinks {
  Sinks(ValueCollector& values, const ixion::model_context& model, const KnownCells& known,
        bool xlsx)
      : first(values, model, known, xlsx) {}
  ReferenceResolver resolver;
  FirstSheet first;
  IgnoredSheet ignored;
};

// sinks_ takes doc's model context, which FirstSheet uses for shared strings; wanted_ is compared
// with the count kept in append_sheet.
FirstSheetFactory::FirstSheetFactory(ss::document& doc, ValueCollector& values,
                                     const KnownCells& known, bool xlsx, int sheet)
    : ss::import_factory(doc),
      xlsx_(xlsx),
      sinks_(std::make_unique<Sinks>(values, doc.get_model_context(), known, xlsx)),
      wanted_(sheet) {}

FirstSheetFactory::~FirstSheetFactory() = default;

// Cell addresses of an .xlsx sheet go to ours; the rest stays with orcus.
iface::import_reference_resolver* FirstSheetFactory::get_reference_resolver(
    ss::formula_ref_context_t context) {
  if (xlsx_ && context == ss::formula_ref_context_t::global) return &sinks_->resolver;
  return ss::import_factory::get_reference_resolver(context);
}

iface::import_sheet* FirstSheetFactory::append_sheet(ss::sheet_t index, std::string_view name) {
  // The base makes the document's sheet first; if it refuses, nullptr goes back to orcus.
  if (!ss::import_factory::append_sheet(index, name)) return nullptr;
  iface::import_sheet* sheet = ss::import_factory::get_sheet(index);
  if (!sheet) return nullptr;
  // sheets_ counts sheets in the order they are appended, not by orcus's index argument; the sheet
  // appended when the count equals wanted_ is recorded, so with wanted_ 0 the first appended sheet
  // is collected.
  if (sheets_++ == wanted_) firstSheet_ = sheet;
  return Ours(sheet);
}

iface::import_sheet* FirstSheetFactory::get_sheet(std::string_view name) {
  // Lookups by name or index pass through Ours as append_sheet does, so a later call for a sheet
  // reaches the same sink.
  iface::import_sheet* sheet = ss::import_factory::get_sheet(name);
  return sheet ? Ours(sheet) : nullptr;
}

iface::import_sheet* FirstSheetFactory::get_sheet(ss::sheet_t index) {
  iface::import_sheet* sheet = ss::import_factory::get_sheet(index);
  return sheet ? Ours(sheet) : nullptr;
}

// The document's sheet of the wanted index stands for ours.
iface::import_sheet* FirstSheetFactory::Ours(iface::import_sheet* documentSheet) {
  // firstSheet_ stays null until the wanted sheet is appended; every caller returns nullptr for a
  // null sheet before calling here, so a null never matches it.
  if (documentSheet == firstSheet_) return &sinks_->first;
  return &sinks_->ignored;
}

}  // namespace hydro
