// The .xlsx package written directly: the sheet's XML is made row by row and
// packed with zlib as it is made, numbers in their shortest exact form,
// texts in a shared-string table (which every reader takes). A sheet of a
// million and a half numbers is written in a fraction of a second, a tenth
// of the memory a cell tree would take.
#include "workbook/write/xlsx_writer.h"

#include <zlib.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "workbook/cell_address.h"
#include "workbook/temporary_folder.h"
#include "workbook/write/replacing_file.h"
#include "workbook/write/store_failure.h"

namespace hydro {
namespace {

// Cells written between two reports to the control.
constexpr std::size_t kCellsPerReport = 4096;
// XML made between two calls of the packer.
constexpr std::size_t kChunk = 1 << 16;

[[noreturn]] void WriteFailed(int systemError, const std::string& path) {
  throw StoreFailure(WriteFailureText(systemError, path, "ошибка записи книги .xlsx"));
}

// One member of the package, packed (raw deflate) as its bytes are added.
class PackedMember {
 public:
  explicit PackedMember(std::string name) : name_(std::move(name)) {
    // The fastest level: the sheet's XML is repetitive and packs well anyway.
    if (deflateInit2(&z_, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      throw StoreFailure("не удалось начать сжатие книги .xlsx");
    text_.reserve(kChunk + 1024);
  }
  ~PackedMember() { deflateEnd(&z_); }
  PackedMember(const PackedMember&) = delete;
  PackedMember& operator=(const PackedMember&) = delete;

  std::string& Text() { return text_; }
  // Packs what was added once enough of it is there.
  void Flow() {
    if (text_.size() >= kChunk) Pack(Z_NO_FLUSH);
  }
  void Finish() { Pack(Z_FINISH); }

  const std::string& Name() const { return name_; }
  const std::string& Packed() const { return packed_; }
  std::uint32_t Crc() const { return static_cast<std::uint32_t>(crc_); }
  std::uint64_t Size() const { return size_; }

 private:
  void Pack(int flush) {
    crc_ = crc32_z(crc_, reinterpret_cast<const Bytef*>(text_.data()), text_.size());
    size_ += text_.size();
    z_.next_in = reinterpret_cast<Bytef*>(text_.data());
    z_.avail_in = static_cast<uInt>(text_.size());
    unsigned char out[kChunk];
    int result = Z_OK;
    do {
      z_.next_out = out;
      z_.avail_out = sizeof out;
      result = deflate(&z_, flush);
      if (result == Z_STREAM_ERROR) throw StoreFailure("ошибка сжатия книги .xlsx");
      packed_.append(reinterpret_cast<const char*>(out), sizeof out - z_.avail_out);
    } while (z_.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    text_.clear();
  }

  std::string name_;
  z_stream z_{};
  uLong crc_ = crc32_z(0, nullptr, 0);
  std::uint64_t size_ = 0;
  std::string text_;
  std::string packed_;
};

// The package file: each member's local header and packed bytes, then the
// central directory and its end record.
class Package {
 public:
  explicit Package(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "wb")) {
    if (!file_) WriteFailed(errno, path_);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    time_ = static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) |
                                       (local.tm_sec / 2));
    date_ = static_cast<std::uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) |
                                       local.tm_mday);
  }
  ~Package() {
    if (file_) std::fclose(file_);
  }
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;

  void Add(const PackedMember& m) {
    if (m.Size() > 0xFFFFFFFFu || m.Packed().size() > 0xFFFFFFFFu || offset_ > 0xFFFFFFFFu)
      throw StoreFailure("лист слишком велик для книги .xlsx");
    Entry e{m.Name(), m.Crc(), static_cast<std::uint32_t>(m.Packed().size()),
            static_cast<std::uint32_t>(m.Size()), static_cast<std::uint32_t>(offset_)};
    std::string header;
    Put32(header, 0x04034b50);
    Put16(header, 20);      // version needed: deflate
    Put16(header, 0x0800);  // names in UTF-8
    Put16(header, 8);
    Put16(header, time_);
    Put16(header, date_);
    Put32(header, e.crc);
    Put32(header, e.packed);
    Put32(header, e.size);
    Put16(header, static_cast<std::uint16_t>(e.name.size()));
    Put16(header, 0);
    header += e.name;
    Write(header);
    Write(m.Packed());
    entries_.push_back(std::move(e));
  }

  void Finish() {
    std::string directory;
    for (const Entry& e : entries_) {
      Put32(directory, 0x02014b50);
      Put16(directory, 20);
      Put16(directory, 20);
      Put16(directory, 0x0800);
      Put16(directory, 8);
      Put16(directory, time_);
      Put16(directory, date_);
      Put32(directory, e.crc);
      Put32(directory, e.packed);
      Put32(directory, e.size);
      Put16(directory, static_cast<std::uint16_t>(e.name.size()));
      Put16(directory, 0);
      Put16(directory, 0);
      Put16(directory, 0);
      Put16(directory, 0);
      Put32(directory, 0);
      Put32(directory, e.offset);
      directory += e.name;
    }
    const std::uint64_t start = offset_;
    Write(directory);
    std::string end;
    Put32(end, 0x06054b50);
    Put16(end, 0);
    Put16(end, 0);
    Put16(end, static_cast<std::uint16_t>(entries_.size()));
    Put16(end, static_cast<std::uint16_t>(entries_.size()));
    Put32(end, static_cast<std::uint32_t>(directory.size()));
    Put32(end, static_cast<std::uint32_t>(start));
    Put16(end, 0);
    Write(end);
    errno = 0;
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0) WriteFailed(errno, path_);
  }

 private:
  struct Entry {
    std::string name;
    std::uint32_t crc, packed, size, offset;
  };

  static void Put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
  }
  static void Put32(std::string& s, std::uint32_t v) {
    Put16(s, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(s, static_cast<std::uint16_t>(v >> 16));
  }
  void Write(const std::string& bytes) {
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
      WriteFailed(errno, path_);
    offset_ += bytes.size();
  }

  std::string path_;
  std::FILE* file_;
  std::uint16_t time_ = 0;
  std::uint16_t date_ = 0;
  std::uint64_t offset_ = 0;
  std::vector<Entry> entries_;
};

// Text as XML character data. Characters XML 1.0 does not allow (controls
// other than tab and line breaks) are written as spreadsheet programs write
// them, _xHHHH_.
void AppendEscaped(std::string& out, std::string_view text) {
  for (const char ch : text) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        if (static_cast<unsigned char>(ch) < 0x20 && ch != '\t' && ch != '\n' && ch != '\r') {
          char code[8];
          std::snprintf(code, sizeof code, "_x%04X_", static_cast<unsigned>(ch));
          out += code;
        } else {
          out += ch;
        }
    }
  }
}

// The shortest digits that read back as the number, written out in full as
// spreadsheet programs write them ("1000000000000000", "0,00001" with a
// point) between 10^-5 and 10^16: readers that take an exponent by scaling
// may miss the nearest double. Beyond that, with an exponent ("1E+300").
char* NumberXml(double x, char* out, std::size_t size) {
  const double magnitude = x < 0 ? -x : x;
  const bool inFull = magnitude == 0 || (magnitude >= 1e-5 && magnitude < 1e16);
  char* const end = inFull ? std::to_chars(out, out + size, x, std::chars_format::fixed).ptr
                           : std::to_chars(out, out + size, x).ptr;
  for (char* p = out; p != end; ++p)
    if (*p == 'e') *p = 'E';
  return end;
}

void Member(Package& package, const char* name, std::string_view text) {
  PackedMember m(name);
  m.Text() = text;
  m.Finish();
  package.Add(m);
}

// The package's parts that name the sheets: one worksheet part a sheet, named
// sheet1.xml, sheet2.xml ... in order; the styles and the shared strings
// come after the sheets in the workbook's relations.
std::string ContentTypes(std::size_t sheets) {
  std::string xml =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)";
  for (std::size_t i = 1; i <= sheets; ++i)
    xml +=
        "<Override PartName=\"/xl/worksheets/sheet" + std::to_string(i) +
        R"(.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)";
  xml +=
      R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/><Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>)";
  return xml;
}

constexpr std::string_view kRootRelations =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";

std::string WorkbookRelations(std::size_t sheets) {
  std::string xml =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
  for (std::size_t i = 1; i <= sheets; ++i)
    xml +=
        "<Relationship Id=\"rId" + std::to_string(i) +
        R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet)" +
        std::to_string(i) + ".xml\"/>";
  xml +=
      "<Relationship Id=\"rId" + std::to_string(sheets + 1) +
      R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)";
  xml +=
      "<Relationship Id=\"rId" + std::to_string(sheets + 2) +
      R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)";
  xml += "</Relationships>";
  return xml;
}

constexpr std::string_view kStyles =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><fonts count="1"><font><sz val="11"/><name val="Calibri"/><family val="2"/></font></fonts><fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills><borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders><cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs><cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs><cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles></styleSheet>)";

std::string WorkbookXml(const std::vector<NamedSheetCells>& sheets) {
  std::string xml =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)";
  for (std::size_t i = 1; i <= sheets.size(); ++i) {
    xml += "<sheet name=\"";
    AppendEscaped(xml, sheets[i - 1].name);
    xml += "\" sheetId=\"" + std::to_string(i) + "\" r:id=\"rId" + std::to_string(i) + "\"/>";
  }
  xml += "</sheets></workbook>";
  return xml;
}

}  // namespace

void WriteXlsx(const std::vector<NamedSheetCells>& sheets, const std::string& path,
               StoreControl* control) {
  // A missing temporary folder is said plainly before anything is written, as
  // for every store (the stores of other programs need it too).
  const std::string problem = TemporaryFolderProblem();
  if (!problem.empty()) throw StoreFailure(problem);
  Package package(path);
  Member(package, "[Content_Types].xml", ContentTypes(sheets.size()));
  Member(package, "_rels/.rels", kRootRelations);
  Member(package, "xl/workbook.xml", WorkbookXml(sheets));
  Member(package, "xl/_rels/workbook.xml.rels", WorkbookRelations(sheets.size()));
  Member(package, "xl/styles.xml", kStyles);

  // Texts are shared by all sheets: each distinct one once, numbered in order
  // of first use.
  std::unordered_map<std::string_view, std::size_t> stringIndex;
  std::vector<std::string_view> strings;
  std::size_t textCells = 0;

  std::int64_t total = 0;
  for (const NamedSheetCells& named : sheets)
    total += static_cast<std::int64_t>(named.cells.Size());
  std::int64_t written = 0;
  for (std::size_t s = 0; s < sheets.size(); ++s) {
    const SheetCells& cells = sheets[s].cells;
    std::vector<std::string> columnNames(static_cast<std::size_t>(cells.ColCount()));
    for (int c = 0; c < cells.ColCount(); ++c) {
      const std::string name = CellName(0, c);
      columnNames[c] = name.substr(0, name.size() - 1);  // without the row's "1"
    }

    PackedMember sheet("xl/worksheets/sheet" + std::to_string(s + 1) + ".xml");
    std::string& xml = sheet.Text();
    xml +=
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)";
    if (cells.Size() > 0) {
      xml += "<dimension ref=\"A1:" + CellName(cells.RowCount() - 1, cells.ColCount() - 1) + "\"/>";
    }
    xml += "<sheetData>";
    int openRow = -1;
    char rowText[16];
    for (std::size_t i = 0; i < cells.Size(); ++i, ++written) {
      if (control && written % kCellsPerReport == 0 &&
          !control->Continue(StoreStep::Writing, written, total))
        throw StoreCancelled();
      const SheetCell c = cells.At(i);
      const auto rowEnd = std::to_chars(rowText, rowText + sizeof rowText, c.row + 1).ptr;
      const std::string_view row(rowText, static_cast<std::size_t>(rowEnd - rowText));
      if (c.row != openRow) {
        if (openRow >= 0) xml += "</row>";
        xml += "<row r=\"";
        xml += row;
        xml += "\">";
        openRow = c.row;
      }
      xml += "<c r=\"";
      xml += columnNames[c.col];
      xml += row;
      if (c.isNumber) {
        xml += "\"><v>";
        char number[40];
        xml.append(number, NumberXml(c.number, number, sizeof number));
        xml += "</v></c>";
      } else {
        const auto [it, added] = stringIndex.try_emplace(c.text, strings.size());
        if (added) strings.push_back(c.text);
        ++textCells;
        xml += "\" t=\"s\"><v>";
        xml += std::to_string(it->second);
        xml += "</v></c>";
      }
      sheet.Flow();
    }
    if (openRow >= 0) xml += "</row>";
    xml += "</sheetData></worksheet>";
    sheet.Finish();
    // The last moment to stop before the package grows past the sheet.
    if (control && !control->Continue(StoreStep::Packing, 0, 0)) throw StoreCancelled();
    package.Add(sheet);
  }

  PackedMember shared("xl/sharedStrings.xml");
  std::string& sst = shared.Text();
  sst += R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count=")";
  sst += std::to_string(textCells) + "\" uniqueCount=\"" + std::to_string(strings.size()) + "\">";
  for (std::string_view text : strings) {
    const bool blankAtEnd = !text.empty() && (text.front() == ' ' || text.back() == ' ' ||
                                              text.front() == '\t' || text.back() == '\t');
    sst += blankAtEnd ? "<si><t xml:space=\"preserve\">" : "<si><t>";
    AppendEscaped(sst, text);
    sst += "</t></si>";
    shared.Flow();
  }
  sst += "</sst>";
  shared.Finish();
  package.Add(shared);
  package.Finish();
}

}  // namespace hydro
