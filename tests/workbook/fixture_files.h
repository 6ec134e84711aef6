#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hydro::testing {

// A fresh folder for the files of one test, removed with everything in it.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  const std::string& Dir() const { return dir_; }

 private:
  std::string dir_;
};

std::string ReadFile(const std::string& path);
// The names in a folder, sorted.
std::vector<std::string> FilesIn(const std::string& dir);
void WriteFile(const std::string& path, const std::string& bytes);

// Zip members, name and content; the first one is stored uncompressed (an
// OpenDocument file wants its "mimetype" so).
using ZipEntries = std::vector<std::pair<std::string, std::string>>;
void WriteZip(const std::string& path, const ZipEntries& entries);

// A zip member as a hostile file may hold it: deflated or stored, with its
// headers telling the truth unless told otherwise.
struct ZipMember {
  ZipMember(std::string name, std::string content, bool deflate = true)
      : name(std::move(name)), content(std::move(content)), deflate(deflate) {}
  std::string name;
  std::string content;
  bool deflate = true;
  std::optional<std::uint32_t> claimedSize;  // the unpacked size in both headers
  std::optional<std::uint32_t> claimedCrc;
  std::optional<std::uint16_t> method;
};
std::string ZipBytes(const std::vector<ZipMember>& members);

// The members of the minimal .xlsx below, and of the minimal .ods.
std::vector<ZipMember> XlsxMembers(const std::string& sheetData);
std::vector<ZipMember> OdsMembers(const std::string& tableRows);
// Adds a worksheet after the others of XlsxMembers: its name in workbook.xml,
// its relationship and content type, and its part holding sheetXml.
void AddXlsxSheet(std::vector<ZipMember>& members, const std::string& name,
                  const std::string& sheetXml);
void WriteMembers(const std::string& path, const std::vector<ZipMember>& members);

// A minimal .xlsx: one worksheet with the given <sheetData> content and shared
// strings.
void WriteRawXlsx(const std::string& path, const std::string& sheetData,
                  const std::vector<std::string>& sharedStrings = {});

// A minimal .ods: one table with the given <table:table-row> elements.
void WriteRawOds(const std::string& path, const std::string& tableRows);

// BIFF8 records built by hand, for files our writer never makes.
class BiffRecords {
 public:
  BiffRecords& Record(std::uint16_t type, const std::vector<std::uint8_t>& data);
  // Cells, rows and columns from 0.
  BiffRecords& Number(int row, int col, double value);
  BiffRecords& BoolErr(int row, int col, std::uint8_t value, bool isError);
  // A formula "=1+1" whose saved result is a number, or, with the last two
  // bytes 0xFFFF, a text (type 0, a STRING record follows), a truth value (1),
  // an error (2) or the empty text (3), the value in byte 2.
  BiffRecords& Formula(int row, int col, double cachedValue);
  BiffRecords& Formula(int row, int col, std::uint8_t type, std::uint8_t value);
  // The STRING record with a text formula's result (ASCII or Cyrillic).
  BiffRecords& String(const std::u16string& text);
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  std::size_t Size() const { return bytes_.size(); }
  void Patch32(std::size_t at, std::uint32_t v);

 private:
  BiffRecords& FormulaTail(std::vector<std::uint8_t>& d);
  std::vector<std::uint8_t> bytes_;
};

// A one-sheet BIFF8 workbook stream around the given sheet cell records.
std::vector<std::uint8_t> BiffWorkbook(const BiffRecords& cells, int rows, int cols);

// An OLE2 compound file with the given streams.
void WriteOle2(const std::string& path,
               const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& streams);

}  // namespace hydro::testing
