/*
 * Builds the files that workbook tests read: a scratch folder, plain reads and writes, zip
 * packages, and BIFF8 streams inside OLE2 compound files. Zip packages take one of two paths.
 * WriteZip hands honest name and content pairs to libgsf. ZipBytes writes ZipMember values through
 * zip::Archive, and any header field a member overrides is written as given. RawXlsxEntries and
 * RawOdsEntries supply the minimal part sets behind both paths; AddXlsxSheet and the optional
 * ZipMember fields alter a set before ZipBytes. BiffRecords collects little-endian records,
 * BiffWorkbook wraps them in a one-sheet stream, and WriteOle2 stores that stream. libgsf is
 * initialised once, shared by both gsf writers.
 */
#include "workbook/fixture_files.h"

#include <gsf/gsf.h>
#include <stdlib.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "zip_archive/zip_archive.h"

namespace hydro::testing {
namespace {

// Every gsf entry point here calls this first; std::call_once makes gsf_init run a single time
// even when tests write files from several threads.
void GsfReady() {
  static std::once_flag once;
  std::call_once(once, [] { gsf_init(); });
}

// Each failure the fixtures detect surfaces as a std::runtime_error whose text starts with
// "fixture: ", so a broken fixture is told apart from a refusal by the code under test.
void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("fixture: ") + what);
}

}  // namespace

// mkdtemp rewrites the trailing XXXXXX of pattern in place and creates the folder, so dir_ is
// taken from pattern only after the call succeeds.
ScratchDir::ScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "workbook-test-XXXXXX").string();
  Check(mkdtemp(pattern.data()) != nullptr, "mkdtemp");
  dir_ = pattern;
}

// Owner rights are added back to dir_ before removal, so remove_all can still enter a folder a
// test made unreadable; both calls report into an ignored error_code, so the destructor never
// throws.
ScratchDir::~ScratchDir() {
  std::error_code ignored;
  std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(dir_, ignored);
}

// A file that cannot be opened yields an empty string, not an error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Names only, without the folder, and subfolders are listed too; a missing folder makes
// directory_iterator throw std::filesystem::filesystem_error.
std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The stream is checked only after writing, so a file that cannot be opened is also reported as
// "write"; an existing file is truncated.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  Check(static_cast<bool>(out), "write");
}

// The honest zip path: each pair becomes one member with a true size and CRC, written in the given
// order; an empty list gives an archive with no members.
void WriteZip(const std::string& path, const ZipEntries& entries) {
  GsfReady();
  GsfOutput* sink = gsf_output_stdio_new(path.c_str(), nullptr);
  Check(sink, "zip file");
  GsfOutfile* zip = gsf_outfile_zip_new(sink, nullptr);
  Check(zip, "zip");
  // The first member is stored and every later one deflated, which keeps an OpenDocument
  // "mimetype" first and uncompressed.
  bool first = true;
  for (const auto& [name, content] : entries) {
    GsfOutput* child =
        gsf_outfile_new_child_full(zip, name.c_str(), FALSE, "compression-level",
                                   first ? GSF_ZIP_STORED : GSF_ZIP_DEFLATED, nullptr);
    Check(child, "zip member");
    gsf_output_write(child, content.size(), reinterpret_cast<const guint8*>(content.data()));
    gsf_output_close(child);
    g_object_unref(child);
    first = false;
  }
  // The zip outfile is closed only after all its children, since closing it writes the central
  // directory; closing it may already close the sink, hence the check before closing the sink.
  gsf_output_close(GSF_OUTPUT(zip));
  g_object_unref(zip);
  if (!gsf_output_is_closed(sink)) gsf_output_close(sink);
  g_object_unref(sink);
}

namespace {

// Six parts of a one-sheet workbook: the sheet r:id rId1 resolves through
// xl/_rels/workbook.xml.rels to worksheets/sheet1.xml, and rId2 to the shared strings. sheetData
// and each shared string are pasted in without escaping, so callers pass well-formed XML text.
// [Content_Types].xml comes first and is the part stored uncompressed.
ZipEntries RawXlsxEntries(const std::string& sheetData,
                          const std::vector<std::string>& sharedStrings) {
  const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  std::string sst = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"" + main + "\">";
  for (const std::string& s : sharedStrings) sst += "<si><t>" + s + "</t></si>";
  sst += "</sst>";
  return {
      {"[Content_Types].xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Default Extension=\"rels\" "
       "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
       "<Override PartName=\"/xl/workbook.xml\" "
       "ContentType=\"application/"
       "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
       "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
       "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/"
       ">"
       "<Override PartName=\"/xl/sharedStrings.xml\" "
       "ContentType=\"application/"
       "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
       "</Types>"},
      {"_rels/.rels",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"" +
           rel +
           "/officeDocument\" Target=\"xl/workbook.xml\"/>"
           "</Relationships>"},
      {"xl/workbook.xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"" + main + "\" xmlns:r=\"" +
           rel +
           "\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"" +
           rel +
           "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
           "<Relationship Id=\"rId2\" Type=\"" +
           rel +
           "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
           "</Relationships>"},
      {"xl/worksheets/sheet1.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"" +
                                       main + "\"><sheetData>" + sheetData +
                                       "</sheetData></worksheet>"},
      {"xl/sharedStrings.xml", sst}};
}

// Three parts: mimetype first, a manifest, and content.xml with one table holding tableRows
// verbatim.
ZipEntries RawOdsEntries(const std::string& tableRows) {
  return {
      {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
      {"META-INF/manifest.xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
       "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
       "manifest:version=\"1.2\">"
       "<manifest:file-entry manifest:full-path=\"/\" "
       "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
       "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
       "</manifest:manifest>"},
      {"content.xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
       "<office:document-content "
       "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
       "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
       "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
       "xmlns:of=\"urn:oasis:names:tc:opendocument:xmlns:of:1.2\" "
       "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\" "
       "office:version=\"1.2\">"
       "<office:body><office:spreadsheet><table:table table:name=\"Лист1\">" +
           tableRows +
           "</table:table></office:spreadsheet></office:body></office:document-content>"}};
}

// Every member starts deflated and only the first is switched to stored; front() needs a non-empty
// list, which both part builders always give.
std::vector<ZipMember> Members(const ZipEntries& entries) {
  std::vector<ZipMember> members;
  for (const auto& [name, content] : entries) members.emplace_back(name, content);
  members.front().deflate = false;
  return members;
}

}  // namespace

void WriteRawXlsx(const std::string& path, const std::string& sheetData,
                  const std::vector<std::string>& sharedStrings) {
  WriteZip(path, RawXlsxEntries(sheetData, sharedStrings));
}

void WriteRawOds(const std::string& path, const std::string& tableRows) {
  WriteZip(path, RawOdsEntries(tableRows));
}

std::vector<ZipMember> XlsxMembers(const std::string& sheetData) {
  // No shared strings are passed, so these members hold an empty <sst/> part.
  return Members(RawXlsxEntries(sheetData, {}));
}

std::vector<ZipMember> OdsMembers(const std::string& tableRows) {
  return Members(RawOdsEntries(tableRows));
}

// Expects the three parts named below to exist; a missing one throws "no part …", and a part
// lacking its closing tag makes std::string::insert throw std::out_of_range.
void AddXlsxSheet(std::vector<ZipMember>& members, const std::string& name,
                  const std::string& sheetXml) {
  auto member = [&](const std::string& part) -> std::string& {
    for (ZipMember& m : members)
      if (m.name == part) return m.content;
    throw std::runtime_error("no part " + part);
  };
  std::string& workbook = member("xl/workbook.xml");
  // "<sheet " with its space never matches "<sheets>". On members fresh from XlsxMembers the count
  // is 1, so n is "2": sheetId 2, relationship rIdS2, part xl/worksheets/sheet2.xml; a second call
  // gives 3. The rIdS prefix keeps these ids apart from rId1 and rId2.
  int count = 0;
  for (std::size_t at = workbook.find("<sheet "); at != std::string::npos;
       at = workbook.find("<sheet ", at + 1))
    ++count;
  const std::string n = std::to_string(count + 1);
  workbook.insert(workbook.find("</sheets>"),
                  "<sheet name=\"" + name + "\" sheetId=\"" + n + "\" r:id=\"rIdS" + n + "\"/>");
  std::string& rels = member("xl/_rels/workbook.xml.rels");
  rels.insert(rels.find("</Relationships>"),
              "<Relationship Id=\"rIdS" + n +
                  "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                  "worksheet\" Target=\"worksheets/sheet" +
                  n + ".xml\"/>");
  std::string& types = member("[Content_Types].xml");
  types.insert(types.find("</Types>"),
               "<Override PartName=\"/xl/worksheets/sheet" + n +
                   ".xml\" ContentType=\"application/"
                   "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>");
  // Must stay the last step: workbook, rels and types are references into members, and
  // emplace_back may reallocate the vector. The new part is deflated and goes after every other
  // member.
  members.emplace_back("xl/worksheets/sheet" + n + ".xml", sheetXml);
}

void WriteMembers(const std::string& path, const std::vector<ZipMember>& members) {
  WriteFile(path, ZipBytes(members));
}

namespace {

// A negative window size makes zlib emit raw deflate data without its own header and checksum, as
// a zip member holds it.
std::string RawDeflate(const std::string& content) {
  z_stream z{};
  Check(deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) == Z_OK,
        "deflate");
  // deflateBound sizes the buffer for the whole input, so one deflate call with Z_FINISH must
  // reach Z_STREAM_END; the buffer is then cut to total_out.
  std::string out(deflateBound(&z, content.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
  z.avail_in = static_cast<uInt>(content.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  Check(deflate(&z, Z_FINISH) == Z_STREAM_END, "deflate");
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

}  // namespace

// Each header field falls back to the truth: the CRC of the uncompressed content, method 8 for
// deflated or 0 for stored, and the real uncompressed size. An overridden method changes only the
// header; the data stays deflated or stored as deflate says.
std::string ZipBytes(const std::vector<ZipMember>& members) {
  std::vector<zip::Entry> entries;
  for (const ZipMember& m : members) {
    const std::uint32_t crc = m.claimedCrc.value_or(static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(m.content.data()), m.content.size())));
    entries.push_back({m.name, m.method.value_or(m.deflate ? 8 : 0), crc,
                       m.claimedSize.value_or(static_cast<std::uint32_t>(m.content.size())),
                       m.deflate ? RawDeflate(m.content) : m.content});
  }
  return zip::Archive(entries);
}

// Four header bytes, the type and then the data length, each low byte first, followed by the data;
// the length field holds only the low 16 bits of data.size().
BiffRecords& BiffRecords::Record(std::uint16_t type, const std::vector<std::uint8_t>& data) {
  bytes_.push_back(static_cast<std::uint8_t>(type));
  bytes_.push_back(static_cast<std::uint8_t>(type >> 8));
  bytes_.push_back(static_cast<std::uint8_t>(data.size()));
  bytes_.push_back(static_cast<std::uint8_t>(data.size() >> 8));
  bytes_.insert(bytes_.end(), data.begin(), data.end());
  return *this;
}

namespace {

// Row and column, each as two little-endian bytes, then two fixed bytes shared by every cell
// record built here.
std::vector<std::uint8_t> CellHead(int row, int col) {
  return {static_cast<std::uint8_t>(row),
          static_cast<std::uint8_t>(row >> 8),
          static_cast<std::uint8_t>(col),
          static_cast<std::uint8_t>(col >> 8),
          15,
          0};
}

void AppendDouble(std::vector<std::uint8_t>& d, double v) {
  std::uint8_t b[8];
  std::memcpy(b, &v, 8);
  d.insert(d.end(), b, b + 8);
}

}  // namespace

BiffRecords& BiffRecords::Number(int row, int col, double value) {
  std::vector<std::uint8_t> d = CellHead(row, col);
  AppendDouble(d, value);
  return Record(0x0203, d);
}

BiffRecords& BiffRecords::BoolErr(int row, int col, std::uint8_t value, bool isError) {
  std::vector<std::uint8_t> d = CellHead(row, col);
  d.push_back(value);
  d.push_back(isError ? 1 : 0);
  return Record(0x0205, d);
}

BiffRecords& BiffRecords::Formula(int row, int col, double cachedValue) {
  std::vector<std::uint8_t> d = CellHead(row, col);
  AppendDouble(d, cachedValue);
  return FormulaTail(d);
}

// The eight bytes the other overload fills with a double hold type, value and the two 0xFF bytes
// instead, so both records keep the same layout ahead of FormulaTail.
BiffRecords& BiffRecords::Formula(int row, int col, std::uint8_t type, std::uint8_t value) {
  std::vector<std::uint8_t> d = CellHead(row, col);
  d.insert(d.end(), {type, 0, value, 0, 0, 0, 0xFF, 0xFF});
  return FormulaTail(d);
}

// The count is in UTF-16 code units, not bytes; after a flag byte each unit is written low byte
// first.
BiffRecords& BiffRecords::String(const std::u16string& text) {
  std::vector<std::uint8_t> d = {static_cast<std::uint8_t>(text.size()),
                                 static_cast<std::uint8_t>(text.size() >> 8), 0x01};
  for (const char16_t c : text) {
    d.push_back(static_cast<std::uint8_t>(c));
    d.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return Record(0x0207, d);
}

BiffRecords& BiffRecords::FormulaTail(std::vector<std::uint8_t>& d) {
  // Options, chn, then the formula "=1+1": tInt 1, tInt 1, tAdd.
  d.insert(d.end(), {0x02, 0x00, 0, 0, 0, 0, 7, 0, 0x1E, 1, 0, 0x1E, 1, 0, 0x03});
  return Record(0x0006, d);
}

// Overwrites four bytes at at with v, low byte first; operator[] does no bounds check, so at + 3
// must lie inside bytes_.
void BiffRecords::Patch32(std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The globals part ends in an empty 0x000A record, then come the sheet's opening record, its
// 0x0200 dimensions record, the given cells and a closing 0x000A record. Only the low byte of cols
// is written.
std::vector<std::uint8_t> BiffWorkbook(const BiffRecords& cells, int rows, int cols) {
  const std::vector<std::uint8_t> bof = {0, 6, 5, 0, 0xBB, 0x0D, 0xCC, 0x07,
                                         0, 0, 0, 0, 6,    0,    0,    0};
  BiffRecords book;
  book.Record(0x0809, bof).Record(0x0042, {0xB0, 0x04});
  const std::vector<std::uint8_t> xf = {0, 0, 0, 0, 0xF5, 0xFF, 0x20, 0, 0,    0,
                                        0, 0, 0, 0, 0,    0,    0,    0, 0xC0, 0x20};
  for (int i = 0; i < 16; ++i) book.Record(0x00E0, xf);
  // Plus 4 skips the header of the record about to be written, so sheetOffset points at that
  // record's first four data bytes, patched below.
  const std::size_t sheetOffset = book.Size() + 4;
  book.Record(0x0085, {0, 0, 0, 0, 0, 0, 2, 1, 'S', 0, '1', 0});
  book.Record(0x00FC, {0, 0, 0, 0, 0, 0, 0, 0});
  book.Record(0x000A, {});
  // Once the globals part is complete, book.Size() is the position where the sheet's opening
  // record begins, so the patched offset leads a reader to the sheet.
  book.Patch32(sheetOffset, static_cast<std::uint32_t>(book.Size()));
  std::vector<std::uint8_t> sheetBof = bof;
  // The sheet's opening record differs from the globals one in byte 2 alone.
  sheetBof[2] = 0x10;
  book.Record(0x0809, sheetBof)
      .Record(0x0200,
              {0, 0, 0, 0, static_cast<std::uint8_t>(rows), static_cast<std::uint8_t>(rows >> 8), 0,
               0, 0, 0, static_cast<std::uint8_t>(cols), 0, 0, 0});
  std::vector<std::uint8_t> out = book.Bytes();
  out.insert(out.end(), cells.Bytes().begin(), cells.Bytes().end());
  BiffRecords tail;
  tail.Record(0x000A, {});
  out.insert(out.end(), tail.Bytes().begin(), tail.Bytes().end());
  return out;
}

// Written in the same close order as WriteZip; each pair becomes one stream of the compound file,
// named as given, such as "Workbook".
void WriteOle2(const std::string& path,
               const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& streams) {
  GsfReady();
  GsfOutput* sink = gsf_output_stdio_new(path.c_str(), nullptr);
  Check(sink, "ole2 file");
  GsfOutfile* ole = gsf_outfile_msole_new(sink);
  for (const auto& [name, bytes] : streams) {
    GsfOutput* child = gsf_outfile_new_child(ole, name.c_str(), FALSE);
    gsf_output_write(child, bytes.size(), bytes.data());
    gsf_output_close(child);
    g_object_unref(child);
  }
  gsf_output_close(GSF_OUTPUT(ole));
  g_object_unref(ole);
  if (!gsf_output_is_closed(sink)) gsf_output_close(sink);
  g_object_unref(sink);
}

}  // namespace hydro::testing
