/*
 * Checks every XML and relationships part of a package before it is read. Each part is checked
 * first for form with CheckXmlForm, then by a SAX walk with PartChecker. A failure in any part
 * stops the check, and the error names that part.
 */
#include "workbook/read/package_xml.h"

#include <stdexcept>
#include <vector>

#include "tables/errors.h"
#include "workbook/read/reader_errors.h"
#include "workbook/read/xml_form.h"

namespace hydro {
namespace {

constexpr std::string_view kStyleNs = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";

bool InStyleNs(orcus::xmlns_id_t ns) {
  return ns && std::string_view(ns) == kStyleNs;
}

// Well-formedness, and one rule of OpenDocument styles that orcus asserts
// rather than checks: the column, row and cell properties of a style sit
// right inside a style of that family.
class PartChecker {
 public:
  void doctype(const orcus::sax::doctype_declaration&) {}
  void start_declaration(std::string_view) {}
  void end_declaration(std::string_view) {}
  void attribute(std::string_view, std::string_view) {}
  void characters(std::string_view, bool) {}
  void attribute(const orcus::sax_ns_parser_attribute& a) {
    // The family attribute arrives before its element, so it is held until start_element takes and
    // clears it.
    if (InStyleNs(a.ns) && a.name == "family") family_ = a.value;
  }
  void start_element(const orcus::sax_ns_parser_element& e) {
    std::string family = std::move(family_);
    family_.clear();
    if (InStyleNs(e.ns)) {
      const std::string_view wanted = e.name == "table-column-properties" ? "table-column"
                                      : e.name == "table-row-properties"  ? "table-row"
                                      : e.name == "table-cell-properties" ? "table-cell"
                                                                          : "";
      // <style:style style:family="table-row"> holding <style:table-row-properties/> passes. The
      // same properties inside a table-cell style, or outside any style, throw.
      if (!wanted.empty() && (parents_.empty() || parents_.back() != wanted))
        throw std::invalid_argument("style:" + std::string(e.name) + " outside a style of family " +
                                    std::string(wanted));
    }
    // The family of a style element, and nothing for any other.
    parents_.push_back(InStyleNs(e.ns) && e.name == "style" ? std::move(family) : std::string("-"));
  }
  void end_element(const orcus::sax_ns_parser_element&) {
    if (!parents_.empty()) parents_.pop_back();
  }

 private:
  std::string family_;
  // Holds the family of each open element, with "-" for any element that is not a style. "-" is
  // never a wanted family, so no properties element accepts such a parent.
  std::vector<std::string> parents_;
};

}  // namespace

void CheckXmlParts(const ZipPackage& package, const std::string& fileName) {
  for (const std::string& name : package.Names()) {
    // Only parts whose names end in .xml or .rels are checked.
    if (!name.ends_with(".xml") && !name.ends_with(".rels")) continue;
    std::optional<std::string> xml = package.Member(name);
    PartChecker handler;
    try {
      // A member that cannot be fetched is skipped without error.
      if (xml) CheckXmlForm(*xml);
      if (xml) ParsePaddedXml(*xml, handler);
    } catch (const std::bad_alloc&) {
      throw EOutOfMemory(std::string(messages::kOutOfMemory));
    } catch (const std::exception& e) {
      throw DamagedWorkbook(fileName, "часть «" + name + "»: " + e.what());
    }
  }
}

}  // namespace hydro
