/*
 * The content.xml member of an ODS package is read and streamed through orcus's namespace-aware
 * SAX parser into CellWalker. CellWalker tracks row and column positions in the first table only,
 * recording repeated rows along with the truth values, errors, dates, times and formula numbers
 * that orcus does not pass on. The attribute callbacks store pending values, and start_element
 * takes and resets them, so each element sees only its own attributes. A package without
 * content.xml gives empty facts.
 */
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <orcus/sax_ns_parser.hpp>
#include <orcus/xml_namespace.hpp>

#include "workbook/date_text.h"
#include "workbook/package_cell_facts.h"

namespace hydro {
namespace {

constexpr std::string_view kTableNs = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr std::string_view kOfficeNs = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view kCalcExtNs =
    "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0";

// An attribute or element with no namespace gives a null id and never matches.
bool In(orcus::xmlns_id_t ns, std::string_view uri) {
  return ns && std::string_view(ns) == uri;
}

// "2023-03-01" or "2023-03-01T07:05:09.5".
std::string DateValueText(const std::string& value) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  double second = 0;
  // sscanf stops at the first part that does not match, and the fields not reached keep 0, so
  // "2023-03-01" gives midnight.
  std::sscanf(value.c_str(), "%d-%d-%dT%d:%d:%lf", &year, &month, &day, &hour, &minute, &second);
  return DateTimeText(year, month, day, hour, minute, second);
}

// A duration such as "PT07H05M09S".
std::string TimeValueText(const std::string& value) {
  int hour = 0, minute = 0;
  double second = 0;
  std::sscanf(value.c_str(), "PT%dH%dM%lfS", &hour, &minute, &second);
  return DateTimeText(1899, 12, 30, hour, minute, second);
}

int Count(std::string_view text) {
  int value = 1;
  // An unreadable count leaves 1, and the result is clamped to [1, 2^24]: "0" gives 1.
  std::from_chars(text.data(), text.data() + text.size(), value);
  return std::clamp(value, 1, 1 << 24);
}

// Walks the rows and cells of the first table (tables nested in cells are
// passed over), noting repeated rows, truth values and errors.
class CellWalker {
 public:
  PackageCellFacts facts;

  // The parser calls these handlers, and their content is ignored.
  void doctype(const orcus::sax::doctype_declaration&) {}
  void start_declaration(std::string_view) {}
  void end_declaration(std::string_view) {}
  void attribute(std::string_view, std::string_view) {}

  // Attributes arrive before the start of their element.
  void attribute(const orcus::sax_ns_parser_attribute& a) {
    if (In(a.ns, kTableNs) && a.name == "number-rows-repeated") rowRepeat_ = Count(a.value);
    if (In(a.ns, kTableNs) && a.name == "number-columns-repeated") colRepeat_ = Count(a.value);
    if (In(a.ns, kTableNs) && a.name == "formula") formula_ = true;
    if (In(a.ns, kOfficeNs) && a.name == "value-type") cell_.valueType = a.value;
    if (In(a.ns, kOfficeNs) && a.name == "boolean-value") cell_.truth = a.value == "true";
    if (In(a.ns, kOfficeNs) && a.name == "value") cell_.value = a.value;
    if (In(a.ns, kOfficeNs) && a.name == "date-value") cell_.date = a.value;
    if (In(a.ns, kOfficeNs) && a.name == "time-value") cell_.time = a.value;
    if (In(a.ns, kCalcExtNs) && a.name == "value-type" && a.value == "error") cell_.error = true;
  }

  void start_element(const orcus::sax_ns_parser_element& e) {
    // The pending attributes are taken and cleared before any early return, so an ignored element
    // cannot pass them to the next one.
    const int rowRepeat = rowRepeat_, colRepeat = colRepeat_;
    const bool formula = formula_;
    const CellAttributes cell = std::move(cell_);
    rowRepeat_ = colRepeat_ = 1;
    formula_ = false;
    cell_ = {};
    if (done_ || !In(e.ns, kTableNs)) return;
    if (e.name == "table") {
      // tables_ is the nesting depth. Only rows and cells at depth 1 move the position, so cells
      // of nested tables are skipped.
      ++tables_;
    } else if (tables_ == 1 && e.name == "table-row") {
      if (rowRepeat > 1) facts.repeatedRows.push_back({row_, rowRepeat});
      // Kept so that the end of the row can advance row_ by its repeat count.
      rowCount_ = rowRepeat;
      col_ = 0;
    } else if (tables_ == 1 && (e.name == "table-cell" || e.name == "covered-table-cell")) {
      Note(cell, formula, colRepeat);
      // A cell repeated n times takes n columns, capped at 2^24.
      col_ = std::min(col_ + colRepeat, 1 << 24);
    }
  }

  void characters(std::string_view text, bool) {
    // While an error cell is open, its text content is appended to that error's value.
    if (errorText_ >= 0) facts.values[errorText_].text.append(text);
  }

  void end_element(const orcus::sax_ns_parser_element& e) {
    if (done_ || !In(e.ns, kTableNs)) return;
    if (e.name == "table-cell" || e.name == "covered-table-cell") {
      errorText_ = -1;
    } else if (tables_ == 1 && e.name == "table-row") {
      // A row repeated 3 times moves row_ on by 3.
      row_ = std::min(row_ + rowCount_, 1 << 24);
    } else if (e.name == "table" && --tables_ == 0) {
      // The first table closing at depth 0 ends the walk, and later tables are ignored.
      done_ = true;
    }
  }

 private:
  struct CellAttributes {
    std::string valueType;
    bool truth = false;
    bool error = false;
    std::string value;
    std::string date;
    std::string time;
  };

  // orcus passes plain numbers and texts on, and plain dates, but not truth
  // values, errors, times, nor a formula's date or number result.
  void Note(const CellAttributes& cell, bool formula, int count) {
    PackageCellFacts::Value v;
    v.row = row_;
    v.col = col_;
    v.count = count;
    // The error flag takes precedence over the value type. Plain numbers, with no formula, are
    // left to orcus.
    if (cell.error) {
      v.kind = CellKind::kError;
      // This is the index the value will have once it is pushed below, so the error text collects
      // into it.
      errorText_ = static_cast<long>(facts.values.size());
    } else if (cell.valueType == "boolean") {
      v.kind = CellKind::kBoolean;
      v.truth = cell.truth;
    } else if (cell.valueType == "date") {
      v.kind = CellKind::kOther;
      v.text = DateValueText(cell.date);
    } else if (cell.valueType == "time") {
      v.kind = CellKind::kOther;
      v.text = TimeValueText(cell.time);
    } else if (formula && (cell.valueType == "float" || cell.valueType == "percentage" ||
                           cell.valueType == "currency")) {
      v.kind = CellKind::kNumber;
      std::sscanf(cell.value.c_str(), "%lf", &v.number);
    } else {
      // Any other cell gives no entry.
      return;
    }
    facts.values.push_back(std::move(v));
  }

  int rowRepeat_ = 1;
  int colRepeat_ = 1;
  bool formula_ = false;
  CellAttributes cell_;
  int tables_ = 0;
  int row_ = 0;
  int rowCount_ = 1;
  int col_ = 0;
  long errorText_ = -1;  // the error value whose text is being read
  bool done_ = false;
};

}  // namespace

PackageCellFacts ScanOdsCells(std::string_view package) {
  const std::optional<std::string> content = ReadPackageMember(package, "content.xml");
  if (!content) return {};
  orcus::xmlns_repository namespaces;
  orcus::xmlns_context context = namespaces.create_context();
  CellWalker walker;
  orcus::sax_ns_parser<CellWalker> parser(content->data(), content->size(), context, walker);
  parser.parse();
  return std::move(walker.facts);
}

}  // namespace hydro
