/*
 * Reads the first sheet of an .xlsx or .ods package into a ValueCollector. ReadPackage first scans
 * the sheet's XML for facts orcus does not report, then drives orcus's import filter through a
 * Factory. The Factory keeps orcus's document for strings and styles, but sends the first sheet's
 * cells to FirstSheet and every later sheet to IgnoredSheet. Saved formula results become plain
 * values, and a formula with no result is an error unless the scan found its value. After the
 * filter, the scanned values and the repeated-row copies are added, and errors that are not
 * already workbook errors are rewrapped.
 */
#include "workbook/package_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ixion/model_context.hpp>
#include <memory>
#include <optional>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include "workbook/date_text.h"
#include "workbook/package_cell_facts.h"
#include "workbook/reader_errors.h"
#include "workbook/value_collector.h"
#include "workbook/workbook_reader.h"

namespace hydro {
namespace {

namespace ss = orcus::spreadsheet;
namespace iface = orcus::spreadsheet::iface;

// Cells whose values our own walk through the sheet found.
using KnownCells = std::unordered_set<std::uint64_t>;
// Row goes into the high 32 bits and column into the low 32, so every pair of non-negative ints
// gets its own key; row 2, col 3 gives 0x0000000200000003.
std::uint64_t Key(int row, int col) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32) |
         static_cast<std::uint32_t>(col);
}

KnownCells Known(const PackageCellFacts& facts) {
  KnownCells known;
  for (const PackageCellFacts::Value& v : facts.values)
    for (int i = 0; i < std::min(v.count, kMaxSheetCols); ++i) known.insert(Key(v.row, v.col + i));
  return known;
}

// The values orcus does not hand on, then the copies of repeated rows.
void AddFacts(const PackageCellFacts& facts, ValueCollector& values) {
  // Runs after the orcus read, so each scanned value reaches the collector after whatever orcus
  // put at that cell.
  for (const PackageCellFacts::Value& v : facts.values) {
    for (int i = 0; i < v.count; ++i) {
      if (v.kind == CellKind::kBoolean) {
        values.Boolean(v.row, v.col + i, v.truth);
      } else if (v.kind == CellKind::kNumber) {
        values.Number(v.row, v.col + i, v.number);
      } else {
        values.Text(v.row, v.col + i, v.kind, v.text);
      }
    }
  }
  // Passes count - 1, the rows beyond the first one, which already holds the cells orcus put
  // there.
  for (const PackageCellFacts::RepeatedRow& r : facts.repeatedRows)
    values.RepeatRow(r.row, r.count - 1);
}

// The reader takes the first sheet's cells as orcus imports them, through
// orcus's own import factory for everything else (shared strings, styles,
// names): no formula model is built, later sheets are read past, and a value
// beyond the load's bounds stops the read at once.

// Cell addresses in the sheet ("A1", "$B$7", "Sheet1!C3"). orcus's own
// resolver takes an address such as LOG10 for the function of that name.
class ReferenceResolver : public iface::import_reference_resolver {
 public:
  ss::src_address_t resolve_address(std::string_view address) override {
    // Everything up to the last '!' is dropped, so "Sheet1!C3" leaves "C3".
    const std::size_t bang = address.rfind('!');
    if (bang != std::string_view::npos) address.remove_prefix(bang + 1);
    long col = 0;
    long row = 0;
    std::size_t i = 0;
    if (i < address.size() && address[i] == '$') ++i;
    // Letters are read as base-26 digits with A = 1: "AB" gives 1 * 26 + 2 = 28, which is column
    // index 27. The running value is capped at 1 << 24, so a long run of letters cannot overflow
    // long.
    for (; i < address.size() && std::isalpha(static_cast<unsigned char>(address[i])); ++i)
      col = std::min(col * 26 + (std::toupper(static_cast<unsigned char>(address[i])) - 'A' + 1),
                     1L << 24);
    if (i < address.size() && address[i] == '$') ++i;
    // The row digits are read the same way, with the same cap.
    for (; i < address.size() && std::isdigit(static_cast<unsigned char>(address[i])); ++i)
      row = std::min(row * 10 + (address[i] - '0'), 1L << 24);
    // Text left over, or a missing letter part or digit part, rejects the address. An empty string
    // fails with col 0, and "A$" fails because text is left over. "LOG10" passes here as column
    // LOG, row 10.
    if (i != address.size() || col == 0 || row == 0)
      throw std::invalid_argument(std::string(address) + " is not a valid cell address");
    ss::src_address_t a{};
    // The parsed numbers are 1-based; orcus takes 0-based rows and columns.
    a.row = static_cast<ss::row_t>(row - 1);
    a.column = static_cast<ss::col_t>(col - 1);
    return a;
  }
  ss::src_range_t resolve_range(std::string_view range) override {
    const std::size_t colon = range.find(':');
    ss::src_range_t r{};
    r.first = resolve_address(range.substr(0, colon));
    // Without a colon the range is the single cell, and substr(0, npos) is then the whole text.
    r.last = colon == std::string_view::npos ? r.first : resolve_address(range.substr(colon + 1));
    return r;
  }
};

// A formula cell: its saved result goes in as the cell's value.
class FormulaCell : public iface::import_formula {
 public:
  FormulaCell(ValueCollector& values, const KnownCells& known) : values_(values), known_(known) {}
  // Each formula cell starts without a result; a set_result call marks it done before commit
  // checks it.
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
    // A NaN leaves the cell without a result, so commit may throw for it.
    if (std::isnan(value)) return;  // no saved result
    values_.Number(row_, col_, value);
    done_ = true;
  }
  void set_result_bool(bool value) override {
    values_.Boolean(row_, col_, value);
    done_ = true;
  }
  void set_result_empty() override {
    // An empty result is stored as an empty text and counts as a result.
    values_.Text(row_, col_, CellKind::kText, {});
    done_ = true;
  }
  // A result orcus does not hand on (a truth value, an error) comes from our
  // own walk through the sheet; any other missing result is not in the file.
  void commit() override {
    // The row and column are reported 1-based. A cell the scan found is let through, and AddFacts
    // supplies its value after the read.
    if (!done_ && !known_.count(Key(row_, col_)))
      throw FormulaWithoutValue(values_.FileName(), row_ + 1, col_ + 1);
  }

 private:
  ValueCollector& values_;
  const KnownCells& known_;
  ss::row_t row_ = 0;
  ss::col_t col_ = 0;
  bool done_ = false;
};

// Writes each cell's array result straight to the collector; unlike FormulaCell, nothing checks
// for a missing result, and a NaN is simply left out.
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

// The first worksheet: every value goes to the collector.
class FirstSheet : public iface::import_sheet {
 public:
  FirstSheet(ValueCollector& values, const ixion::model_context& model, const KnownCells& known)
      : values_(values), model_(model), formula_(values, known), array_(values) {}
  iface::import_formula* get_formula() override { return &formula_; }
  iface::import_array_formula* get_array_formula() override { return &array_; }
  void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override {
    values_.Text(row, col, CellKind::kText, s);
  }
  void set_string(ss::row_t row, ss::col_t col, ss::string_id_t id) override {
    // Shared strings are held in the document's ixion model; an id the model does not have is
    // reported as an error.
    const std::string* s = model_.get_string(id);
    if (!s) throw std::out_of_range("shared string index out of range");
    values_.Text(row, col, CellKind::kText, *s);
  }
  void set_value(ss::row_t row, ss::col_t col, double value) override {
    values_.Number(row, col, value);
  }
  void set_bool(ss::row_t row, ss::col_t col, bool value) override {
    values_.Boolean(row, col, value);
  }
  void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int hour,
                     int minute, double second) override {
    // A date and time is stored as text of kind kOther, built by DateTimeText.
    values_.Text(row, col, CellKind::kOther, DateTimeText(year, month, day, hour, minute, second));
  }
  void set_format(ss::row_t, ss::col_t, std::size_t) override {}
  void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, std::size_t) override {}
  void fill_down_cells(ss::row_t row, ss::col_t col, ss::row_t count) override {
    // Forwards orcus's fill-down of the cell at row and col over count rows to the collector.
    values_.FillDown(row, col, count);
  }
  // Reports the same sheet size, 1048576 rows by 16384 columns, as the document built in
  // ReadPackage.
  ss::range_size_t get_sheet_size() const override { return {1048576, 16384}; }

 private:
  ValueCollector& values_;
  const ixion::model_context& model_;
  FormulaCell formula_;
  ArrayFormula array_;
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
  ss::range_size_t get_sheet_size() const override { return {1048576, 16384}; }
};

// orcus's document factory, with the sheets' cells sent to our collector.
class Factory : public ss::import_factory {
 public:
  Factory(ss::document& doc, ValueCollector& values, const KnownCells& known, bool xlsx)
      : ss::import_factory(doc), xlsx_(xlsx), first_(values, doc.get_model_context(), known) {}
  bool HasSheet() const { return sheets_ > 0; }

  // Cell addresses of an .xlsx sheet go to ours; the rest stays with orcus.
  iface::import_reference_resolver* get_reference_resolver(
      ss::formula_ref_context_t context) override {
    // Only global-context addresses in .xlsx files use ReferenceResolver; .ods files and other
    // contexts keep orcus's resolver.
    if (xlsx_ && context == ss::formula_ref_context_t::global) return &resolver_;
    return ss::import_factory::get_reference_resolver(context);
  }
  iface::import_sheet* append_sheet(ss::sheet_t index, std::string_view name) override {
    // A null from the base factory is passed on uncounted, so HasSheet counts only the sheets it
    // accepted.
    if (!ss::import_factory::append_sheet(index, name)) return nullptr;
    ++sheets_;
    return get_sheet(index);
  }
  iface::import_sheet* get_sheet(std::string_view name) override {
    iface::import_sheet* sheet = ss::import_factory::get_sheet(name);
    return sheet ? Ours(sheet) : nullptr;
  }
  iface::import_sheet* get_sheet(ss::sheet_t index) override {
    iface::import_sheet* sheet = ss::import_factory::get_sheet(index);
    return sheet ? Ours(sheet) : nullptr;
  }

 private:
  // The document's first sheet stands for ours.
  iface::import_sheet* Ours(iface::import_sheet* documentSheet) {
    // Whichever document sheet is asked for first is remembered as the first sheet; every other
    // sheet maps to the shared IgnoredSheet.
    if (!firstSheet_) firstSheet_ = documentSheet;
    return documentSheet == firstSheet_ ? static_cast<iface::import_sheet*>(&first_) : &ignored_;
  }

  bool xlsx_;
  ReferenceResolver resolver_;
  FirstSheet first_;
  IgnoredSheet ignored_;
  iface::import_sheet* firstSheet_ = nullptr;
  int sheets_ = 0;
};

}  // namespace

SheetValues ReadPackage(std::string_view content, PackageFormat format,
                        const std::string& fileName) {
  const bool xlsx = format == PackageFormat::kXlsx;
  ValueCollector values(fileName);
  try {
    // The scan runs before orcus so that FormulaCell::commit can tell which missing results the
    // scan covers.
    const PackageCellFacts facts = xlsx ? ScanXlsxCells(content) : ScanOdsCells(content);
    const KnownCells known = Known(facts);
    // The document holds the strings and styles only; its sheets stay empty.
    ss::document document{ss::range_size_t{1048576, 16384}};
    // The factory holds references to document, values and known, all of which outlive the filter
    // in this block.
    Factory factory(document, values, known, xlsx);
    if (xlsx) {
      orcus::orcus_xlsx filter(&factory);
      filter.read_stream(content);
    } else {
      orcus::orcus_ods filter(&factory);
      filter.read_stream(content);
    }
    // A package whose filter appended no sheet at all is refused here, before any facts are added.
    if (!factory.HasSheet()) throw WorkbookWithoutSheets(fileName);
    // Added only after the filter succeeds, so the scanned values and row copies follow orcus's
    // cells in the collector.
    AddFacts(facts, values);
  } catch (const EWorkbookError&) {
    // A workbook error raised inside the block passes through unchanged.
    throw;
  } catch (const std::bad_alloc&) {
    // bad_alloc is caught before the general std::exception handler, so running out of memory is
    // not reported as damage.
    throw EOutOfMemory(std::string(messages::kOutOfMemory));
  } catch (const std::exception& e) {
    // Any other failure, such as an invalid address from ReferenceResolver or an orcus parse
    // error, becomes DamagedWorkbook carrying its message.
    throw DamagedWorkbook(fileName, e.what());
  }
  // Build runs outside the try, so its exceptions are not rewrapped.
  return values.Build();
}

}  // namespace hydro
