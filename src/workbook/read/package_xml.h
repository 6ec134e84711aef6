#pragma once

#include <orcus/sax_ns_parser.hpp>
#include <orcus/xml_namespace.hpp>
#include <string>

#include "workbook/read/zip_package.h"

namespace hydro {

// orcus's XML parser reads a byte or two past the end of some malformed
// input, and asserts on some. Every XML part of a package is first checked
// by our own plain reading (xml_form.h), then walked by orcus's parser from a
// copy with zero bytes after its end, before orcus's readers see it.
inline constexpr std::size_t kXmlPadding = 64;

// Parses xml (padded in place, then restored) with handler; throws
// std::exception for XML that is not well formed.
template <typename Handler>
void ParsePaddedXml(std::string& xml, Handler& handler) {
  const std::size_t size = xml.size();
  xml.append(kXmlPadding, '\0');
  orcus::xmlns_repository namespaces;
  orcus::xmlns_context context = namespaces.create_context();
  orcus::sax_ns_parser<Handler> parser(xml.data(), size, context, handler);
  parser.parse();
  xml.resize(size);
}

// Checks and walks every XML part (*.xml, *.rels) of the package; throws
// EWorkbookError naming fileName and the part for one that is not well formed.
void CheckXmlParts(const ZipPackage& package, const std::string& fileName);

}  // namespace hydro
