// How long a hostile package keeps the load busy, and how much memory it
// takes, before it is refused: zip bombs of every kind seen, and the largest
// sheet the caps let through. "peak_rss_mb" is the process's peak so far.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tables/errors.h"
#include "workbook/read/workbook_reader.h"
#include "workbook/read/zip_package.h"
#include "zip_archive/zip_archive.h"

namespace hydro {
namespace {

// A deflated member; its headers may claim another size.
using Member = zip::Entry;
constexpr std::uint16_t kDeflate = 8;

std::string Deflated(const std::string& content) {
  z_stream z{};
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, content.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
  z.avail_in = static_cast<uInt>(content.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// A deflate stream of head, then copies of piece up to about total bytes,
// then tail (claimedSize 0: the true size in the headers), built without ever holding the whole: a
// block of copies is compressed once, flushed to a byte boundary with its history cleared, and
// repeated.
Member Bomb(const std::string& name, const std::string& head, const std::string& piece,
            std::uint64_t total, const std::string& tail, std::uint32_t claimedSize) {
  std::string block;
  while (block.size() < (1u << 20)) block += piece;
  z_stream z{};
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
  auto compress = [&](const std::string& in, int flush) {
    std::string out(deflateBound(&z, in.size()) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, flush);
    out.resize(out.size() - z.avail_out);
    return out;
  };
  Member m{name, kDeflate, 0, claimedSize, compress(head, Z_FULL_FLUSH)};
  const std::string packedBlock = compress(block, Z_FULL_FLUSH);
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(head.data()), head.size());
  const std::uint64_t copies = total / block.size();
  for (std::uint64_t i = 0; i < copies; ++i) {
    m.data += packedBlock;
    crc = crc32(crc, reinterpret_cast<const Bytef*>(block.data()), block.size());
  }
  m.data += compress(tail, Z_FINISH);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(tail.data()), tail.size());
  m.crc = static_cast<std::uint32_t>(crc);
  if (claimedSize == 0)  // the truth
    m.size = static_cast<std::uint32_t>(head.size() + copies * block.size() + tail.size());
  deflateEnd(&z);
  return m;
}

Member Plain(const std::string& name, const std::string& content) {
  return {name, kDeflate,
          static_cast<std::uint32_t>(
              crc32(0, reinterpret_cast<const Bytef*>(content.data()), content.size())),
          static_cast<std::uint32_t>(content.size()), Deflated(content)};
}

const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

std::vector<Member> XlsxAround(Member sheet) {
  return {Plain("[Content_Types].xml",
                "<?xml version=\"1.0\"?><Types "
                "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                "<Default Extension=\"rels\" "
                "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
                "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/></Types>"),
          Plain("_rels/.rels",
                "<?xml version=\"1.0\"?><Relationships "
                "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                "<Relationship Id=\"rId1\" Type=\"" +
                    kRel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"),
          Plain("xl/workbook.xml", "<?xml version=\"1.0\"?><workbook xmlns=\"" + kMain +
                                       "\" xmlns:r=\"" + kRel +
                                       "\"><sheets><sheet name=\"S\" sheetId=\"1\" "
                                       "r:id=\"rId1\"/></sheets></workbook>"),
          Plain("xl/_rels/workbook.xml.rels",
                "<?xml version=\"1.0\"?><Relationships "
                "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                "<Relationship Id=\"rId1\" Type=\"" +
                    kRel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"),
          std::move(sheet)};
}

std::vector<Member> OdsAround(Member content) {
  Member mimetype = Plain("mimetype", "application/vnd.oasis.opendocument.spreadsheet");
  return {mimetype,
          Plain("META-INF/manifest.xml",
                "<?xml version=\"1.0\"?><manifest:manifest "
                "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">"
                "<manifest:file-entry manifest:full-path=\"/\" "
                "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
                "</manifest:manifest>"),
          std::move(content)};
}

const std::string kSheetHead =
    "<?xml version=\"1.0\"?><worksheet xmlns=\"" + kMain + "\"><sheetData><row r=\"1\">";
const std::string kSheetTail = "</row></sheetData></worksheet>";
const std::string kOneCell = "<c r=\"A1\"><v>1</v></c>";
const std::string kContentHead =
    "<?xml version=\"1.0\"?><office:document-content "
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
    "<office:spreadsheet><table:table table:name=\"S\"><table:table-row>";
const std::string kContentTail =
    "</table:table-row></table:table></office:spreadsheet></office:body>"
    "</office:document-content>";
const std::string kOdsCell = "<table:table-cell office:value-type=\"float\" office:value=\"1\"/>";

constexpr std::uint64_t kGiB = 1ull << 30;
constexpr std::uint32_t kJustUnderCap = kMaxPartBytes - 1;

std::string Write(const std::string& name, const std::string& bytes) {
  static const std::string dir = [] {
    std::string d = (std::filesystem::temp_directory_path() / "bomb-bench-XXXXXX").string();
    return mkdtemp(d.data()) ? d : std::string(".");
  }();
  const std::string path = dir + "/" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

void Refuse(benchmark::State& state, const std::string& path) {
  state.counters["file_kb"] = static_cast<double>(std::filesystem::file_size(path)) / 1024;
  for (auto _ : state) {
    try {
      ReadFirstSheet(path);
      state.SkipWithError("loaded");
    } catch (const EWorkbookError& e) {
      state.SetLabel(std::string(e.what()).substr(0, 160));
    }
  }
  state.counters["peak_rss_mb"] = PeakRssMb();
}

// A 2 KB package whose header says its sheet unpacks to 4 GB.
void BM_RefuseClaimOf4GB(benchmark::State& state) {
  Member sheet = Plain("xl/worksheets/sheet1.xml", kSheetHead + kOneCell + kSheetTail);
  sheet.size = 4'000'000'000u;
  Refuse(state, Write("claims.xlsx", zip::Archive(XlsxAround(sheet))));
}
BENCHMARK(BM_RefuseClaimOf4GB)->Unit(benchmark::kMillisecond);

// A sheet of 4 GB of blanks in about 4 MB, its header claiming just under the cap.
void BM_RefuseSheetBomb(benchmark::State& state) {
  Refuse(state, Write("sheetbomb.xlsx",
                      zip::Archive(XlsxAround(Bomb("xl/worksheets/sheet1.xml", kSheetHead, " ",
                                                   4 * kGiB, kSheetTail, kJustUnderCap)))));
}
BENCHMARK(BM_RefuseSheetBomb)->Unit(benchmark::kMillisecond);

// 60 million copies of cell A1, its header claiming just under the cap.
void BM_RefuseCopiesOfOneCell(benchmark::State& state) {
  Refuse(state,
         Write("copies.xlsx", zip::Archive(XlsxAround(Bomb(
                                  "xl/worksheets/sheet1.xml", kSheetHead, kOneCell,
                                  60'000'000ull * kOneCell.size(), kSheetTail, kJustUnderCap)))));
}
BENCHMARK(BM_RefuseCopiesOfOneCell)->Unit(benchmark::kMillisecond);

void BM_RefuseOdsCopiesOfOneCell(benchmark::State& state) {
  Refuse(state,
         Write("copies.ods", zip::Archive(OdsAround(Bomb("content.xml", kContentHead, kOdsCell,
                                                         60'000'000ull * kOdsCell.size(),
                                                         kContentTail, kJustUnderCap)))));
}
BENCHMARK(BM_RefuseOdsCopiesOfOneCell)->Unit(benchmark::kMillisecond);

// Reads the file each round; the label tells what came of it.
void ReadToItsEnd(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    try {
      const SheetValues values = ReadFirstSheet(path);
      state.SetLabel("read " + std::to_string(values.RowCount()) + "x" +
                     std::to_string(values.ColCount()));
    } catch (const EWorkbookError& e) {
      state.SetLabel(std::string(e.what()).substr(0, 160));
    }
  }
  state.counters["peak_rss_mb"] = PeakRssMb();
}

// The worst the caps let through: a sheet just under the part cap, all copies
// of one cell, each header true. Read to its end (or refused for its cells).
void BM_ReadLargestSheetTheCapsAllow(benchmark::State& state) {
  const Member sheet = Bomb("xl/worksheets/sheet1.xml", kSheetHead, kOneCell,
                            kJustUnderCap - kSheetHead.size() - kSheetTail.size(), kSheetTail, 0);
  const std::string path = Write("largest.xlsx", zip::Archive(XlsxAround(sheet)));
  state.counters["file_kb"] = static_cast<double>(std::filesystem::file_size(path)) / 1024;
  ReadToItsEnd(state, path);
}
BENCHMARK(BM_ReadLargestSheetTheCapsAllow)->Unit(benchmark::kMillisecond)->Iterations(1);

// As many distinct cells as fit under the part cap, each with a value: the
// largest sheet the load reads to its end.
void BM_ReadLargestDistinctSheet(benchmark::State& state) {
  std::string xml = "<?xml version=\"1.0\"?><worksheet xmlns=\"" + kMain + "\"><sheetData>";
  const int rows = 120;
  for (int r = 1; r <= rows; ++r) {
    xml += "<row r=\"" + std::to_string(r) + "\">";
    for (int c = 0; c < 20000; ++c) xml += "<c><v>" + std::to_string(c % 1000) + "</v></c>";
    xml += "</row>";
  }
  xml += "</sheetData></worksheet>";
  const std::string path =
      Write("distinct.xlsx", zip::Archive(XlsxAround(Plain("xl/worksheets/sheet1.xml", xml))));
  state.counters["sheet_mb"] = static_cast<double>(xml.size()) / (1 << 20);
  xml = {};
  state.counters["file_kb"] = static_cast<double>(std::filesystem::file_size(path)) / 1024;
  ReadToItsEnd(state, path);
}
BENCHMARK(BM_ReadLargestDistinctSheet)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace hydro
