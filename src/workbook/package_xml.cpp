/*
 * Checks that every member of a zip package whose name ends in .xml or .rels parses as XML. The
 * handler ignores every event, so only parse errors surface. The first failing member throws
 * DamagedWorkbook with that member's name in the message, and running out of memory becomes
 * EOutOfMemory.
 */
#include "workbook/package_xml.h"

#include "tables/errors.h"
#include "workbook/reader_errors.h"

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

void CheckXmlParts(const ZipPackage& package, const std::string& fileName) {
  for (const std::string& name : package.Names()) {
    if (!name.ends_with(".xml") && !name.ends_with(".rels")) continue;
    std::optional<std::string> xml = package.Member(name);
    NoHandler handler;
    try {
      // A listed name that Member does not return is skipped rather than reported.
      if (xml) ParsePaddedXml(*xml, handler);
    } catch (const std::bad_alloc&) {
      throw EOutOfMemory(std::string(messages::kOutOfMemory));
    } catch (const std::exception& e) {
      throw DamagedWorkbook(fileName, "часть «" + name + "»: " + e.what());
    }
  }
}

}  // namespace hydro
