/*
 * Finds the first sheet of an .xlsx package and notes its cells of type b, e and inlineStr with
 * their addresses and text. The first <sheet> of workbook.xml gives a relationship id, the
 * workbook's relationships give that id's target, and PartName turns the target into the member to
 * read. Any missing member, id or target yields empty facts. Each part is read by a SAX parser
 * calling a handler struct; the handlers keep attribute values as pending and use them at the
 * element's start, relying on the attributes arriving before that call.
 */
#include <algorithm>
#include <charconv>
#include <orcus/sax_ns_parser.hpp>
#include <orcus/xml_namespace.hpp>

#include "workbook/cell_address.h"
#include "workbook/package_cell_facts.h"

namespace hydro {
namespace {

// Names are matched without their namespaces: the parts hold one vocabulary
// each, in either the transitional or the strict namespace.
struct NoHandler {
  // Empty callbacks, so each handler defines only those it needs.
  void doctype(const orcus::sax::doctype_declaration&) {}
  void start_declaration(std::string_view) {}
  void end_declaration(std::string_view) {}
  void attribute(std::string_view, std::string_view) {}
  void characters(std::string_view, bool) {}
  void start_element(const orcus::sax_ns_parser_element&) {}
  void end_element(const orcus::sax_ns_parser_element&) {}
};

template <typename Handler>
void Parse(const std::string& xml, Handler& handler) {
  orcus::xmlns_repository namespaces;
  orcus::xmlns_context context = namespaces.create_context();
  orcus::sax_ns_parser<Handler> parser(xml.data(), xml.size(), context, handler);
  parser.parse();
}

// The relationship id of the first <sheet> of workbook.xml.
struct FirstSheetId : NoHandler {
  using NoHandler::attribute;
  std::string id;
  std::string pending;
  void attribute(const orcus::sax_ns_parser_attribute& a) {
    // Only a namespaced id counts, so the r:id of a <sheet>; any plain attribute named id is
    // ignored.
    if (a.name == "id" && a.ns) pending = a.value;
  }
  void start_element(const orcus::sax_ns_parser_element& e) {
    // Pending is cleared at every element, so an id seen on another element cannot be taken by a
    // later <sheet>.
    if (id.empty() && e.name == "sheet") id = pending;
    pending.clear();
  }
};

// The target of one relationship.
struct RelationshipTarget : NoHandler {
  using NoHandler::attribute;
  explicit RelationshipTarget(std::string wanted) : wanted(std::move(wanted)) {}
  std::string wanted;
  std::string target;
  std::string id;
  std::string pendingTarget;
  void attribute(const orcus::sax_ns_parser_attribute& a) {
    if (a.name == "Id") id = a.value;
    if (a.name == "Target") pendingTarget = a.value;
  }
  void start_element(const orcus::sax_ns_parser_element& e) {
    // The first Relationship with the wanted Id wins; later ones are ignored.
    if (e.name == "Relationship" && id == wanted && target.empty()) target = pendingTarget;
    id.clear();
    pendingTarget.clear();
  }
};

// Cells of the types b (truth value), e (error) and inlineStr.
class CellWalker : public NoHandler {
 public:
  using NoHandler::attribute;
  PackageCellFacts facts;

  void attribute(const orcus::sax_ns_parser_attribute& a) {
    if (a.name == "r") r_ = a.value;
    if (a.name == "t") t_ = a.value;
  }

  void start_element(const orcus::sax_ns_parser_element& e) {
    const std::string r = std::move(r_), t = std::move(t_);
    r_.clear();
    t_.clear();
    if (e.name == "row") {
      // A row without r is the one after the previous: row_ is 0-based, so at the start (-1) this
      // gives 1 in file terms, stored as 0.
      int row = row_ + 2;  // counted from 1 in the file
      if (!r.empty()) std::from_chars(r.data(), r.data() + r.size(), row);
      row_ = std::clamp(row - 1, 0, 1 << 24);
      // Reset so that a first cell without r takes column 0.
      col_ = -1;
    } else if (e.name == "c") {
      // A cell without r takes the next column in the current row; with r, ParseCellAddress sets
      // both.
      int row = row_, col = col_ + 1;
      if (!r.empty()) ParseCellAddress(r, row, col);
      col_ = col;
      cell_ = -1;
      if (t == "b" || t == "e" || t == "inlineStr") {
        PackageCellFacts::Value v;
        v.row = row;
        v.col = col;
        v.kind = t == "b" ? CellKind::kBoolean : t == "e" ? CellKind::kError : CellKind::kText;
        facts.values.push_back(v);
        // The index of the noted cell, so its value text can be appended as it arrives; -1 when
        // the cell is not noted.
        cell_ = static_cast<long>(facts.values.size()) - 1;
      }
    } else if (cell_ >= 0) {
      // A value <v>, or the text of an inline string: every <t> inside <is>.
      const CellKind kind = facts.values[cell_].kind;
      // For b and e the <v> holds the value; for inlineStr every <t> run is appended in turn, so
      // rich text is joined into one.
      if ((e.name == "v" && kind != CellKind::kText) || (e.name == "t" && kind == CellKind::kText))
        reading_ = true;
    }
  }

  void characters(std::string_view text, bool) {
    if (reading_) facts.values[cell_].text.append(text);
  }

  void end_element(const orcus::sax_ns_parser_element& e) {
    if (e.name == "v" || e.name == "t") reading_ = false;
    if (e.name == "c" && cell_ >= 0) {
      PackageCellFacts::Value& v = facts.values[cell_];
      // Anything other than "1" or "true", including an empty value, reads as false.
      if (v.kind == CellKind::kBoolean) v.truth = v.text == "1" || v.text == "true";
      cell_ = -1;
    }
  }

 private:
  std::string r_;
  std::string t_;
  int row_ = -1;
  int col_ = -1;
  long cell_ = -1;  // the noted cell being read
  bool reading_ = false;
};

// A relationship target, relative to the folder of workbook.xml.
std::string PartName(std::string_view target) {
  // An absolute target drops its leading slash; "/xl/worksheets/s.xml" gives
  // "xl/worksheets/s.xml".
  if (target.starts_with("/")) return std::string(target.substr(1));
  std::string name = "xl/";
  while (target.starts_with("../")) {
    target.remove_prefix(3);
    // Each "../" drops the "xl/" folder, and more than one cannot go higher: "../x.xml" gives
    // "x.xml", while "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml".
    name.clear();
  }
  return name + std::string(target);
}

}  // namespace

PackageCellFacts ScanXlsxCells(std::string_view package) {
  const std::optional<std::string> workbook = ReadPackageMember(package, "xl/workbook.xml");
  const std::optional<std::string> rels = ReadPackageMember(package, "xl/_rels/workbook.xml.rels");
  if (!workbook || !rels) return {};
  FirstSheetId first;
  Parse(*workbook, first);
  if (first.id.empty()) return {};
  RelationshipTarget target(first.id);
  Parse(*rels, target);
  if (target.target.empty()) return {};
  const std::optional<std::string> sheet = ReadPackageMember(package, PartName(target.target));
  if (!sheet) return {};
  CellWalker walker;
  Parse(*sheet, walker);
  return std::move(walker.facts);
}

}  // namespace hydro
