/*
 * Builds the file a workbook target reads from fuzz input, then reads that file. FileFor uses the
 * first byte to choose whether the rest is the whole file or one part. A part is wrapped in a
 * small fixed xlsx or ods package, or in an OLE2 file holding a Workbook stream, so only that part
 * carries the mutation. ReadEveryValue reads the first sheet and turns each cell into text. It
 * absorbs only the workbook's own error kinds, so any other exception reaches the fuzzer.
 */
#include "workbook_fuzz.h"

#include <vector>

#include "fuzz_files.h"
#include "tables/errors.h"
#include "workbook/cell_value.h"
#include "workbook/read/workbook_reader.h"

namespace hydro::fuzz {
namespace {

constexpr std::string_view kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The other members form a minimal package: content types, a root relationship to xl/workbook.xml,
// one sheet named S, and relationships to the sheet, styles and shared strings. Each of the three
// wrapped parts is therefore reached from the workbook.
std::string Xlsx(Part part, std::string_view bytes) {
  const std::string main(kMain), rel(kRel);
  std::vector<std::pair<std::string, std::string>> members = {
      {"[Content_Types].xml",
       "<?xml version=\"1.0\"?><Types "
       "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Default Extension=\"rels\" "
       "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
       "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
       "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/></Types>"},
      {"_rels/.rels",
       "<?xml version=\"1.0\"?><Relationships "
       "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"" +
           rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml", "<?xml version=\"1.0\"?><workbook xmlns=\"" + main + "\" xmlns:r=\"" +
                              rel +
                              "\"><sheets><sheet name=\"S\" sheetId=\"1\" "
                              "r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<?xml version=\"1.0\"?><Relationships "
       "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"" +
           rel +
           "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" +
           rel + "/styles\" Target=\"styles.xml\"/><Relationship Id=\"rId3\" Type=\"" + rel +
           "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
      {"xl/worksheets/sheet1.xml",
       part == Part::kSheet ? std::string(bytes)
                            : "<?xml version=\"1.0\"?><worksheet xmlns=\"" + main +
                                  "\"><sheetData><row r=\"1\"><c r=\"A1\" s=\"1\"><v>1.5</v></c>"
                                  "<c r=\"B1\" t=\"s\"><v>0</v></c></row></sheetData></worksheet>"},
      {"xl/styles.xml",
       part == Part::kStyles
           ? std::string(bytes)
           : "<?xml version=\"1.0\"?><styleSheet xmlns=\"" + main +
                 "\"><cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf "
                 "numFmtId=\"14\" applyNumberFormat=\"1\"/></cellXfs></styleSheet>"},
      {"xl/sharedStrings.xml",
       part == Part::kStrings
           ? std::string(bytes)
           : "<?xml version=\"1.0\"?><sst xmlns=\"" + main + "\"><si><t>Расход</t></si></sst>"}};
  return StoredZip(members);
}

// Only kSheet and kStyles place the bytes in the package: kSheet replaces content.xml and kStyles
// adds styles.xml. Any other part leaves the default package.
std::string Ods(Part part, std::string_view bytes) {
  const std::string content =
      part == Part::kSheet
          ? std::string(bytes)
          : "<?xml version=\"1.0\"?><office:document-content "
            "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
            "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
            "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
            "<office:spreadsheet><table:table table:name=\"S\"><table:table-row>"
            "<table:table-cell office:value-type=\"float\" office:value=\"1.5\"/>"
            "<table:table-cell office:value-type=\"string\"><text:p>a<text:s/>b</text:p>"
            "</table:table-cell></table:table-row></table:table></office:spreadsheet>"
            "</office:body></office:document-content>";
  std::vector<std::pair<std::string, std::string>> members = {
      {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
      {"META-INF/manifest.xml",
       "<?xml version=\"1.0\"?><manifest:manifest "
       "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">"
       "<manifest:file-entry manifest:full-path=\"/\" "
       "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
       "</manifest:manifest>"},
      {"content.xml", content}};
  if (part == Part::kStyles) members.emplace_back("styles.xml", std::string(bytes));
  return StoredZip(members);
}

}  // namespace

std::string FileFor(std::string_view format, std::string_view input) {
  // An empty input gives an empty file, and input[0] is never read.
  if (input.empty()) return {};
  // The byte is taken mod 4, so every byte value picks a part: 0x06 gives 2 (kStyles) and 0xFF
  // gives 3 (kStrings).
  const auto part = static_cast<Part>(static_cast<std::uint8_t>(input[0]) % 4);
  input.remove_prefix(1);
  if (part == Part::kFile) return std::string(input);
  if (format == "xlsx") return Xlsx(part, input);
  if (format == "ods") return Ods(part, input);
  // Any other format gets an OLE2 file whose Workbook stream is the rest. This holds for every
  // part except kFile, so kStyles and kStrings act like kSheet here.
  return Ole2File("Workbook", input);
}

void ReadEveryValue(const std::string& path) {
  try {
    const SheetValues values = ReadFirstSheet(path);
    for (int r = 0; r < values.RowCount(); ++r) {
      for (int c = 0; c < values.ColCount(); ++c) {
        // Caught per cell, so a value that cannot give text does not stop the remaining cells from
        // being read.
        try {
          ValueText(values.At(r, c));
        } catch (const EVariantTypeCastError&) {
        }
      }
    }
  } catch (const EWorkbookError&) {
  } catch (const EOutOfMemory&) {
  }
}

}  // namespace hydro::fuzz
