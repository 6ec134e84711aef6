/*
 * Walks content.xml of an OpenDocument spreadsheet with a namespace-aware SAX parser, gathering
 * either the names of the top-level tables or the cell facts of one of them. The parser delivers
 * an element's attributes before its start. Each handler therefore stores them in members, and
 * start_element takes and clears them. CellWalker tracks rows and columns through the repeat
 * attributes and records one fact per non-empty run of cells. While inside a text or error cell,
 * it appends the paragraphs to one shared text buffer, which each fact indexes by offset and
 * length.
 */
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <orcus/sax_ns_parser.hpp>
#include <orcus/xml_namespace.hpp>

#include "workbook/read/date_text.h"
#include "workbook/read/number_cell.h"
#include "workbook/read/package_cell_facts.h"
#include "workbook/read/package_xml.h"
#include "workbook/read/reader_errors.h"
#include "workbook/workbook_limits.h"

namespace hydro {
namespace {

constexpr std::string_view kTableNs = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr std::string_view kOfficeNs = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view kTextNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr std::string_view kCalcExtNs =
    "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0";

bool In(orcus::xmlns_id_t ns, std::string_view uri) {
  return ns && std::string_view(ns) == uri;
}

// "2023-03-01" or "2023-03-01T07:05:09.5".
std::string DateValueText(const std::string& value) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  double second = 0;
  // Fields missing from the value stay 0, so a plain date "2023-03-01" reads as midnight.
  std::sscanf(value.c_str(), "%d-%d-%dT%d:%d:%lf", &year, &month, &day, &hour, &minute, &second);
  return DateTimeText(year, month, day, hour, minute, second);
}

// A duration such as "PT07H05M09S".
std::string TimeValueText(const std::string& value) {
  int hour = 0, minute = 0;
  double second = 0;
  // A duration is shown on day zero: "PT07H05M09S" becomes day zero at 7:05:09.
  std::sscanf(value.c_str(), "PT%dH%dM%lfS", &hour, &minute, &second);
  return DateTimeText(1899, 12, 30, hour, minute, second);
}

int Count(std::string_view text) {
  int value = 1;
  // A value that is not a number leaves 1. The result is held to 1 ... 16777216, so "0" gives 1
  // and repeats stay within range when added to row and column counts.
  std::from_chars(text.data(), text.data() + text.size(), value);
  return std::clamp(value, 1, 1 << 24);
}

// Walks the rows and cells of the first table (tables nested in cells are
// passed over), noting repeated rows, numbers (checked), texts with their
// markup, truth values, errors, times and a formula's results.
class CellWalker {
 public:
  CellWalker(const std::string& fileName, int sheet) : fileName_(fileName), sheet_(sheet) {}
  PackageCellFacts facts;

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
    if (In(a.ns, kOfficeNs) && a.name == "string-value") cell_.stringValue = a.value;
    if (In(a.ns, kCalcExtNs) && a.name == "value-type" && a.value == "error") cell_.error = true;
    if (In(a.ns, kTextNs) && a.name == "c") blanks_ = Count(a.value);
  }

  void start_element(const orcus::sax_ns_parser_element& e) {
    // Takes the attributes gathered for this element and resets them first, so they apply to this
    // element alone, even when it is ignored below.
    const int rowRepeat = rowRepeat_, colRepeat = colRepeat_, blanks = blanks_;
    const bool formula = formula_;
    CellAttributes cell = std::move(cell_);
    rowRepeat_ = colRepeat_ = blanks_ = 1;
    formula_ = false;
    cell_ = {};
    if (done_) return;
    // Inside the content of a text or error cell, every element is markup of that value.
    if (text_ >= 0) {
      TextMarkup(e, blanks);
      return;
    }
    if (!In(e.ns, kTableNs)) return;
    if (e.name == "table") {
      // The post-increment compares the count before this table: with sheet_ 1, the first
      // top-level table (index 0) is skipped and the second is read. tables_ rises for nested
      // tables too, so only rows and cells at depth 1 are counted.
      if (tables_ == 0 && topTables_++ != sheet_) {
        skipping_ = true;
        ++tables_;
        return;
      }
      ++tables_;
    } else if (skipping_) {
      return;
    } else if (tables_ == 1 && e.name == "table-row") {
      // The repeat is recorded so the other copies can be filled later. rowCount_ moves row_ past
      // all copies when the row ends.
      if (rowRepeat > 1) facts.repeatedRows.push_back({row_, rowRepeat});
      rowCount_ = rowRepeat;
      col_ = 0;
    } else if (tables_ == 1 && (e.name == "table-cell" || e.name == "covered-table-cell")) {
      Note(cell, formula, colRepeat);
      col_ = std::min(col_ + colRepeat, 1 << 24);
    }
  }

  void characters(std::string_view text, bool) {
    // Only character data inside a paragraph of the active cell, and outside a note, is value
    // text.
    if (text_ >= 0 && paragraphs_ > 0 && annotations_ == 0) facts.texts.append(text);
  }

  void end_element(const orcus::sax_ns_parser_element& e) {
    if (done_) return;
    if (text_ >= 0) {
      if (In(e.ns, kOfficeNs) && e.name == "annotation") --annotations_;
      if (In(e.ns, kTextNs) && e.name == "p" && annotations_ == 0) --paragraphs_;
    }
    if (!In(e.ns, kTableNs)) return;
    if (e.name == "table-cell" || e.name == "covered-table-cell") {
      if (text_ >= 0) {
        PackageCellFacts::Value& v = facts.values[text_];
        // The text ends where the cell ends; its length is measured from the offset the value took
        // when noted.
        v.textLength = facts.texts.size() - v.textOffset;
      }
      text_ = -1;
    } else if (!skipping_ && tables_ == 1 && e.name == "table-row") {
      row_ = std::min(row_ + rowCount_, 1 << 24);
    } else if (e.name == "table" && --tables_ == 0) {
      if (skipping_) {
        skipping_ = false;
      } else {
        done_ = true;
      }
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
    std::optional<std::string> stringValue;
  };

  // The paragraphs of a text cell: one line each; <text:s/> stands for
  // blanks, <text:tab/> for a tab, <text:line-break/> for a new line; a
  // note (office:annotation) is no part of the value.
  void TextMarkup(const orcus::sax_ns_parser_element& e, int blanks) {
    if (In(e.ns, kOfficeNs) && e.name == "annotation") ++annotations_;
    if (annotations_ > 0 || !In(e.ns, kTextNs)) return;
    if (e.name == "p" || e.name == "h") {
      // Paragraphs are joined by one new line: paragraphs "a" and "b" give "a\nb".
      if (lines_++ > 0) facts.texts += '\n';
      ++paragraphs_;
    } else if (paragraphs_ == 0) {
      return;
    } else if (e.name == "s") {
      // blanks comes from text:c and is 1 when absent, so <text:s text:c="3"/> adds three spaces.
      facts.texts.append(static_cast<std::size_t>(blanks), ' ');
    } else if (e.name == "tab") {
      facts.texts += '\t';
    } else if (e.name == "line-break") {
      facts.texts += '\n';
    }
  }

  void Note(const CellAttributes& cell, bool formula, int count) {
    PackageCellFacts::Value v;
    v.row = row_;
    v.col = col_;
    v.count = count;
    v.formula = formula;
    v.textOffset = facts.texts.size();
    if (cell.error) {
      v.kind = CellKind::kError;
      StartText();
    } else if (cell.valueType == "boolean") {
      v.kind = CellKind::kBoolean;
      v.truth = cell.truth;
    } else if (cell.valueType == "date") {
      v.kind = CellKind::kOther;
      AddText(v, DateValueText(cell.date));
    } else if (cell.valueType == "time") {
      v.kind = CellKind::kOther;
      AddText(v, TimeValueText(cell.time));
    } else if (cell.valueType == "float" || cell.valueType == "percentage" ||
               cell.valueType == "currency") {
      // A number's office:value must be a finite decimal number, or the whole scan fails, naming
      // the cell.
      const std::optional<double> number = FiniteNumber(cell.value);
      if (!number) throw BadNumberCell(fileName_, row_, col_, cell.value);
      v.kind = CellKind::kNumber;
      v.number = *number;
    } else if (cell.valueType == "string") {
      v.kind = CellKind::kText;
      // When office:string-value is given, it is the value. The cell's paragraphs are not read,
      // since text_ stays -1.
      if (cell.stringValue) {
        AddText(v, *cell.stringValue);
      } else {
        StartText();
      }
    } else {
      // A cell with no known value type counts as empty. It is neither noted nor counted against
      // the cell limit, so large empty repeats cost nothing.
      return;
    }
    // A run counts once per copy of its row: 1000 repeated columns in a row repeated 1000 times
    // count as 1000000 cells.
    cells_ += static_cast<long long>(count) * rowCount_;
    if (cells_ > kMaxSheetCells) throw TooManyCells(fileName_);
    facts.values.push_back(std::move(v));
  }

  void AddText(PackageCellFacts::Value& v, std::string_view text) {
    facts.texts.append(text);
    v.textLength = text.size();
  }
  void StartText() {
    // This is the index the value will get when Note pushes it, which happens after this call.
    text_ = static_cast<long>(facts.values.size());
    paragraphs_ = annotations_ = lines_ = 0;
  }

  const std::string& fileName_;
  int sheet_;              // the index of the table read
  int topTables_ = 0;      // tables met at the top level so far
  bool skipping_ = false;  // inside a top-level table before the one read
  int rowRepeat_ = 1;
  int colRepeat_ = 1;
  int blanks_ = 1;
  bool formula_ = false;
  CellAttributes cell_;
  // Depth of nested table elements; 0 outside any table.
  int tables_ = 0;
  int row_ = 0;
  // The number of copies the current row element stands for.
  int rowCount_ = 1;
  int col_ = 0;
  long long cells_ = 0;
  long text_ = -1;  // the value whose text is being read
  int paragraphs_ = 0;
  int annotations_ = 0;
  int lines_ = 0;
  bool done_ = false;
};

// The names of the top-level tables.
class TableNames {
 public:
  std::vector<std::string> names;

  void doctype(const orcus::sax::doctype_declaration&) {}
  void start_declaration(std::string_view) {}
  void end_declaration(std::string_view) {}
  void attribute(std::string_view, std::string_view) {}
  void characters(std::string_view, bool) {}
  void attribute(const orcus::sax_ns_parser_attribute& a) {
    if (In(a.ns, kTableNs) && a.name == "name") pendingName_ = a.value;
  }
  void start_element(const orcus::sax_ns_parser_element& e) {
    std::string name = std::move(pendingName_);
    pendingName_.clear();
    if (!In(e.ns, kTableNs) || e.name != "table") return;
    // Only top-level tables are named. Adding stops once one more than kMaxWorkbookSheets names
    // are held, which is enough to tell that the bound was passed.
    if (depth_++ == 0 && names.size() <= static_cast<std::size_t>(kMaxWorkbookSheets))
      names.push_back(std::move(name));
  }
  void end_element(const orcus::sax_ns_parser_element& e) {
    if (In(e.ns, kTableNs) && e.name == "table") --depth_;
  }

 private:
  std::string pendingName_;
  int depth_ = 0;
};

}  // namespace

std::vector<std::string> OdsSheetNames(const ZipPackage& package, const std::string& fileName) {
  constexpr const char* kContent = "content.xml";
  std::optional<std::string> content = package.Member(kContent);
  // An OpenDocument package without content.xml has no sheets to read.
  if (!content) throw MissingPart(fileName, kContent);
  TableNames walker;
  ParsePaddedXml(*content, walker);
  return std::move(walker.names);
}

PackageCellFacts ScanOdsCells(const ZipPackage& package, const std::string& fileName, int sheet) {
  constexpr const char* kContent = "content.xml";
  std::optional<std::string> content = package.Member(kContent);
  if (!content) throw MissingPart(fileName, kContent);
  CellWalker walker(fileName, sheet);
  ParsePaddedXml(*content, walker);
  return std::move(walker.facts);
}

}  // namespace hydro
