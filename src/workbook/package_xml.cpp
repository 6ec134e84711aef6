#include "workbook/package_xml.h"

namespace hydro {
namespace {

struct NoHandler {
  void doctype(const orcus::sax::doctype_declaration&) {}
  void start_declaration(std::string_view) {}
  void end_declaration(std::string_view) {}
  void attribute(std::string_view, std::string_view) {}
  void attribute(const orcus::sax_ns_parser_attribute&) {}
  void characters(std::string_view, bool) {}
  void start_element(const orcus::sax_ns_parser_element&) {}
  void end_element(const orcus::sax_ns_parser_element&) {}
};

}  // namespace

void CheckXmlParts(const ZipPackage& package) {
  for (const std::string& name : package.Names()) {
    if (!name.ends_with(".xml") && !name.ends_with(".rels")) continue;
    std::optional<std::string> xml = package.Member(name);
    NoHandler handler;
    if (xml) ParsePaddedXml(*xml, handler);
  }
}

}  // namespace hydro
