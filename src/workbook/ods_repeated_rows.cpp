/*
 * Unzips an .ods package held in memory, reads its content.xml with orcus's namespace-aware SAX
 * parser, and lists each row element of the first top-level table that stands for two or more
 * rows. RowCounter is the parser's handler. An attribute callback leaves a repeat count that the
 * next start_element takes and resets. Tables are tracked by depth, so rows of a table nested in a
 * cell are passed over, and the walk stops counting once the first table closes. A package without
 * content.xml gives an empty list.
 */
#include "workbook/ods_repeated_rows.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <orcus/sax_ns_parser.hpp>
#include <orcus/xml_namespace.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

namespace hydro {
namespace {

constexpr std::string_view kTableNs = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";

// A null namespace id, as for an unprefixed name with no default namespace, is never the table
// namespace.
bool InTableNs(orcus::xmlns_id_t ns) {
  return ns && std::string_view(ns) == kTableNs;
}

// Counts the rows of the first table; nested tables inside cells are passed over.
class RowCounter {
 public:
  std::vector<RepeatedRow> repeated;

  void doctype(const orcus::sax::doctype_declaration&) {}
  void start_declaration(std::string_view) {}
  void end_declaration(std::string_view) {}
  void characters(std::string_view, bool) {}

  // Attributes are reported before the start of their element.
  void attribute(std::string_view, std::string_view) {}
  void attribute(const orcus::sax_ns_parser_attribute& a) {
    if (InTableNs(a.ns) && a.name == "number-rows-repeated") {
      int value = 1;
      // A value that is no number leaves value at 1, and so does one too large for int, because
      // from_chars writes nothing on failure. Zero or a negative value is raised to 1 below.
      std::from_chars(a.value.data(), a.value.data() + a.value.size(), value);
      rowRepeat_ = std::max(value, 1);
    }
  }

  void start_element(const orcus::sax_ns_parser_element& e) {
    // The count belongs to this element alone: it is taken and reset before any early return, so
    // it never carries over to a later element.
    const int repeat = rowRepeat_;
    rowRepeat_ = 1;
    if (!InTableNs(e.ns) || finished_) return;
    if (e.name == "table") {
      ++tableDepth_;
    } else if (e.name == "table-row" && tableDepth_ == 1) {
      if (repeat > 1) repeated.push_back({row_, repeat});
      // The sum is taken in 64 bits and capped at 1 << 30, so a huge repeat cannot overflow int.
      // For example, row_ 5 with repeat 3 records {5, 3} and moves row_ to 8.
      row_ = static_cast<int>(std::min<std::int64_t>(std::int64_t{row_} + repeat, 1 << 30));
    }
  }

  void end_element(const orcus::sax_ns_parser_element& e) {
    if (!InTableNs(e.ns) || finished_ || e.name != "table") return;
    // Closing the outermost table ends the count; any later table is ignored.
    if (--tableDepth_ == 0) finished_ = true;
  }

 private:
  int rowRepeat_ = 1;
  int tableDepth_ = 0;
  int row_ = 0;
  bool finished_ = false;
};

}  // namespace

std::vector<RepeatedRow> OdsRepeatedRows(std::string_view package) {
  orcus::zip_archive_stream_blob stream(reinterpret_cast<const std::uint8_t*>(package.data()),
                                        package.size());
  orcus::zip_archive archive(&stream);
  archive.load();
  std::vector<unsigned char> content;
  if (!archive.read_file_entry("content.xml", content)) return {};
  orcus::xmlns_repository namespaces;
  orcus::xmlns_context context = namespaces.create_context();
  RowCounter counter;
  orcus::sax_ns_parser<RowCounter> parser(reinterpret_cast<const char*>(content.data()),
                                          content.size(), context, counter);
  parser.parse();
  return std::move(counter.repeated);
}

}  // namespace hydro
