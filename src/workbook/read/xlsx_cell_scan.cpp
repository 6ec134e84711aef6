/*
 * Finds the chosen worksheet of an .xlsx package and gathers the facts of its cells. ScanXlsxCells
 * reads xl/workbook.xml with SheetList to get the sheet's relationship id. It looks that id up in
 * xl/_rels/workbook.xml.rels with RelationshipTarget, turns the target into a part name with
 * PartName, and streams that part through CellWalker. Each handler derives from NoHandler and
 * overrides only the SAX callbacks it reads. Each also relies on an element's attributes arriving
 * before its start_element, so it keeps them in pending fields that the start consumes and clears.
 * XlsxSheetNames runs only the first step, and Member turns a missing part into MissingPart.
 */
#include <algorithm>
#include <charconv>
#include <orcus/sax_ns_parser.hpp>
#include <orcus/xml_namespace.hpp>

#include "workbook/cell_address.h"
#include "workbook/read/cell_marks.h"
#include "workbook/read/number_cell.h"
#include "workbook/read/package_cell_facts.h"
#include "workbook/read/package_xml.h"
#include "workbook/read/reader_errors.h"
#include "workbook/workbook_limits.h"

namespace hydro {
namespace {

// Names are matched without their namespaces: the parts hold one vocabulary
// each, in either the transitional or the strict namespace.
struct NoHandler {
  // Empty callbacks for every event the namespace-aware orcus parser sends, so each handler below
  // needs to supply only the ones it uses.
  void doctype(const orcus::sax::doctype_declaration&) {}
  void start_declaration(std::string_view) {}
  void end_declaration(std::string_view) {}
  void attribute(std::string_view, std::string_view) {}
  void characters(std::string_view, bool) {}
  void start_element(const orcus::sax_ns_parser_element&) {}
  void end_element(const orcus::sax_ns_parser_element&) {}
};

// Takes the bytes by value, so a part returned by Member is moved in rather than copied.
template <typename Handler>
void Parse(std::string xml, Handler& handler) {
  ParsePaddedXml(xml, handler);
}

// The relationship ids and names of the <sheet>s of workbook.xml, in order.
struct SheetList : NoHandler {
  using NoHandler::attribute;
  // ids and names stay in step, one entry for each <sheet>, with an empty string where that
  // attribute was missing; ScanXlsxCells treats an empty id as no sheet.
  std::vector<std::string> ids;
  std::vector<std::string> names;
  std::string pending;
  std::string pendingName;
  // The id must carry a namespace while name must not; attributes of other elements set the same
  // fields but are cleared at their own start_element.
  void attribute(const orcus::sax_ns_parser_attribute& a) {
    if (a.name == "id" && a.ns) pending = a.value;
    if (a.name == "name" && !a.ns) pendingName = a.value;
  }
  void start_element(const orcus::sax_ns_parser_element& e) {
    // Bounded by kMaxWorkbookSheets, so a workbook listing very many sheets cannot grow these
    // lists without end.
    if (e.name == "sheet" && ids.size() <= static_cast<std::size_t>(kMaxWorkbookSheets)) {
      ids.push_back(pending);
      names.push_back(pendingName);
    }
    // Cleared on every element, so an attribute of one element never carries over to the next
    // <sheet>.
    pending.clear();
    pendingName.clear();
  }
};

// The target of one relationship.
struct RelationshipTarget : NoHandler {
  using NoHandler::attribute;
  explicit RelationshipTarget(std::string wanted) : wanted(std::move(wanted)) {}
  std::string wanted;
  std::optional<std::string> target;
  bool external = false;
  std::string id;
  std::string pendingTarget;
  bool pendingExternal = false;
  // Matched without namespaces on any element; only the values seen on a <Relationship> are ever
  // kept.
  void attribute(const orcus::sax_ns_parser_attribute& a) {
    if (a.name == "Id") id = a.value;
    if (a.name == "Target") pendingTarget = a.value;
    if (a.name == "TargetMode") pendingExternal = a.value == "External";
  }
  void start_element(const orcus::sax_ns_parser_element& e) {
    // The first <Relationship> whose Id equals wanted wins and a later one with the same Id is
    // ignored; external is true only for TargetMode="External".
    if (e.name == "Relationship" && id == wanted && !target) {
      target = pendingTarget;
      external = pendingExternal;
    }
    id.clear();
    pendingTarget.clear();
    pendingExternal = false;
  }
};

// Every cell of the sheet: numbers (checked), truth values, errors and inline
// texts become facts; shared strings and formula texts stay with orcus.
class CellWalker : public NoHandler {
 public:
  using NoHandler::attribute;
  // fileName is kept by reference and used only in error messages, so it must outlive the walker;
  // ScanXlsxCells passes its own parameter.
  explicit CellWalker(const std::string& fileName) : fileName_(fileName) {}
  // texts holds the characters of every text and error cell back to back; each value records its
  // offset and length into it.
  PackageCellFacts facts;

  void attribute(const orcus::sax_ns_parser_attribute& a) {
    if (a.name == "r") r_ = a.value;
    if (a.name == "t") t_ = a.value;
  }

  void start_element(const orcus::sax_ns_parser_element& e) {
    // r and t belong to this element; they are taken and cleared so that a row or cell without
    // them gets defaults rather than the previous element's values.
    const std::string r = std::move(r_), t = std::move(t_);
    r_.clear();
    t_.clear();
    if (e.name == "row") {
      // Without r, the row is the one after the previous: from row_ = -1 the first <row> gives 1
      // and row_ 0, the next gives 2 and row_ 1; r="5" gives row_ 4. A failed from_chars keeps the
      // default, and the clamp holds a zero, negative or huge r to 0..2^24.
      int row = row_ + 2;  // counted from 1 in the file
      if (!r.empty()) std::from_chars(r.data(), r.data() + r.size(), row);
      row_ = std::clamp(row - 1, 0, 1 << 24);
      // Reset so the first <c> of the row without r lands in column 0.
      col_ = -1;
    } else if (e.name == "c") {
      // Counted first, so an oversized sheet is refused before more cells are stored.
      if (++cells_ > kMaxSheetCells) throw TooManyCells(fileName_);
      // Defaults are the current row and the column after the previous cell; ParseCellAddress is
      // handed them when r is present.
      int row = row_, col = col_ + 1;
      if (!r.empty()) ParseCellAddress(r, row, col);
      col_ = col;
      cell_ = {};
      cell_.row = row;
      cell_.col = col;
      // A missing t or "n" is a number, and b, e and inlineStr map to their kinds; any other t
      // keeps the kind that cell_ = {} gave.
      if (t.empty() || t == "n") {
        cell_.kind = CellKind::kNumber;
      } else if (t == "b") {
        cell_.kind = CellKind::kBoolean;
      } else if (t == "e") {
        cell_.kind = CellKind::kError;
      } else if (t == "inlineStr") {
        cell_.kind = CellKind::kText;
      }
      // Where this cell's characters will start in facts.texts.
      cell_.textOffset = facts.texts.size();
      inCell_ = true;
    } else if (inCell_) {
      // A value <v>, or the text of an inline string: every <t> inside <is>
      // but those of a phonetic reading. Other kinds of value stay with orcus.
      const bool text = cell_.kind == CellKind::kText;
      // Any <f> marks the cell as a formula, whether or not a value follows.
      if (e.name == "f") cell_.formula = true;
      // phonetic_ counts the open <rPh> elements, so that a <t> inside one is not read.
      if (e.name == "rPh") ++phonetic_;
      if (e.name == "v" || e.name == "is") hasValue_ = true;
      // A <v> is captured for numbers, truth values and errors, but not for kinds left empty.
      if (e.name == "v" && !text && cell_.kind != CellKind::kEmpty) reading_ = true;
      if (e.name == "t" && text && phonetic_ == 0) reading_ = true;
    }
  }

  // Appended while reading_ is set, so all the <t> runs of one rich inline string join into one
  // text.
  void characters(std::string_view text, bool) {
    if (reading_) facts.texts.append(text);
  }

  // A closing </v> or </t> ends the capture; a closing </c> finishes the cell and resets the
  // per-cell state.
  void end_element(const orcus::sax_ns_parser_element& e) {
    if (e.name == "v" || e.name == "t") reading_ = false;
    if (e.name == "rPh") --phonetic_;
    if (e.name == "c" && inCell_) {
      Finish();
      inCell_ = hasValue_ = false;
      phonetic_ = 0;
    }
  }

 private:
  // A cell with a value or a formula must claim a position not claimed before, so two <c> at one
  // address throw. Text and error cells then keep their characters, while numbers and truth values
  // are parsed from theirs, which are then dropped.
  void Finish() {
    PackageCellFacts::Value& v = cell_;
    if ((hasValue_ || v.formula) && !marks_.Mark(v.row, v.col))
      throw CellGivenTwice(fileName_, v.row, v.col);
    if (v.kind == CellKind::kEmpty) return;  // a shared string, a formula's text, a date
    const std::string text = facts.texts.substr(v.textOffset);
    if (v.kind == CellKind::kText || v.kind == CellKind::kError) {
      v.textLength = text.size();
      facts.values.push_back(v);
      return;
    }
    facts.texts.resize(v.textOffset);  // a number or a truth value keeps no text
    // An empty cell, or a formula without a result (which orcus refuses).
    if (!hasValue_ || text.find_first_not_of(" \t\r\n") == std::string::npos) return;
    if (v.kind == CellKind::kNumber) {
      // A number cell whose text FiniteNumber rejects throws BadNumberCell, quoting that text.
      const std::optional<double> number = FiniteNumber(text);
      if (!number) throw BadNumberCell(fileName_, v.row, v.col, text);
      v.number = *number;
    } else {
      // Only "1" and "true" are true; "0", "false" and any other text give false.
      v.truth = text == "1" || text == "true";
    }
    facts.values.push_back(v);
  }

  const std::string& fileName_;
  CellMarks marks_;
  std::string r_;
  std::string t_;
  int row_ = -1;
  int col_ = -1;
  long cells_ = 0;
  PackageCellFacts::Value cell_;
  bool inCell_ = false;
  bool hasValue_ = false;
  bool reading_ = false;
  int phonetic_ = 0;
};

// A relationship target, relative to the folder of workbook.xml, as a part
// name; nothing when it leads out of the package.
std::optional<std::string> PartName(std::string_view target) {
  if (target.find(':') != std::string_view::npos) return std::nullopt;  // a URI elsewhere
  // Relative targets start from xl: "worksheets/sheet1.xml" gives xl/worksheets/sheet1.xml. An
  // absolute "/xl/worksheets/sheet2.xml" starts empty and skips the leading empty segment, giving
  // xl/worksheets/sheet2.xml. "../docProps/a.xml" gives docProps/a.xml, and "../../a.xml" climbs
  // past the root and gives nothing.
  std::vector<std::string_view> segments;
  if (!target.starts_with("/")) segments.push_back("xl");
  while (!target.empty()) {
    const std::size_t slash = target.find('/');
    const std::string_view segment = target.substr(0, slash);
    target.remove_prefix(slash == std::string_view::npos ? target.size() : slash + 1);
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      if (segments.empty()) return std::nullopt;
      segments.pop_back();
    } else {
      segments.push_back(segment);
    }
  }
  std::string name;
  // Joined by single slashes with no leading one, the same form as "xl/workbook.xml" passed to
  // Member.
  for (const std::string_view s : segments) name += (name.empty() ? "" : "/") + std::string(s);
  return name;
}

// Unpacks a part by name, turning an absent part into MissingPart.
std::string Member(const ZipPackage& package, const std::string& name,
                   const std::string& fileName) {
  std::optional<std::string> bytes = package.Member(name);
  if (!bytes) throw MissingPart(fileName, name);
  return std::move(*bytes);
}

}  // namespace

// Reads the workbook part only; names come in sheet order, empty where a <sheet> had no name.
std::vector<std::string> XlsxSheetNames(const ZipPackage& package, const std::string& fileName) {
  SheetList list;
  Parse(Member(package, "xl/workbook.xml", fileName), list);
  return list.names;
}

PackageCellFacts ScanXlsxCells(const ZipPackage& package, const std::string& fileName, int sheet) {
  constexpr const char* kWorkbook = "xl/workbook.xml";
  constexpr const char* kRelationships = "xl/_rels/workbook.xml.rels";
  SheetList list;
  Parse(Member(package, kWorkbook, fileName), list);
  // An empty first id, from no <sheet> at all or a first sheet without an id, means no sheets; an
  // index out of range, or a sheet without an id, is reported as a missing workbook part.
  if (list.ids.empty() || list.ids[0].empty()) throw WorkbookWithoutSheets(fileName);
  if (sheet < 0 || sheet >= static_cast<int>(list.ids.size()) || list.ids[sheet].empty())
    throw MissingPart(fileName, kWorkbook);
  RelationshipTarget target(list.ids[sheet]);
  Parse(Member(package, kRelationships, fileName), target);
  // No relationship carries the sheet's id.
  if (!target.target) throw MissingPart(fileName, kRelationships);
  const std::optional<std::string> sheetName = PartName(*target.target);
  // A target that is external, leads out of the package or resolves to an empty name (such as "/")
  // is refused.
  if (target.external || !sheetName || sheetName->empty())
    throw PartOutsidePackage(fileName, *target.target);
  CellWalker walker(fileName);
  Parse(Member(package, *sheetName, fileName), walker);
  return std::move(walker.facts);
}

}  // namespace hydro
