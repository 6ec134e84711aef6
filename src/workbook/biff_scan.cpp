/*
 * The Workbook stream of an OLE2 file, or else its Book stream, is read whole through libgsf. Its
 * BIFF records are then walked twice. The globals are read up to EOF to find encryption and the
 * offset of the first worksheet. That sheet's records are then read from its offset, collecting
 * BOOLERR cells until the first FORMULA. Records checks every record against the buffer and throws
 * DamagedWorkbook for one that is cut short.
 */
#include "workbook/biff_scan.h"

#include <gsf/gsf.h>

#include <cstdint>

#include "workbook/biff8_records.h"
#include "workbook/gsf_ready.h"
#include "workbook/reader_errors.h"

namespace hydro {
namespace {

constexpr std::uint16_t kFilePass = 0x002F;
constexpr std::uint8_t kWorksheetType = 0x00;

// Drops the GObject reference on every way out, throws included.
template <typename T>
struct GObjectRef {
  T* p = nullptr;
  ~GObjectRef() {
    if (p) g_object_unref(p);
  }
};

// BIFF numbers are little-endian: bytes 0x34 0x12 read as 0x1234.
unsigned U16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8);
}

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return U16(b, at) | (static_cast<std::uint32_t>(U16(b, at + 2)) << 16);
}

// Steps through the records of a stream; every record must lie inside it.
class Records {
 public:
  Records(const std::vector<std::uint8_t>& bytes, std::size_t at, const std::string& fileName)
      : bytes_(bytes), at_(at), fileName_(fileName) {}
  // With fewer than four header bytes left, the walk simply ends. A header whose length runs past
  // the buffer throws instead.
  bool Next() {
    if (at_ + 4 > bytes_.size()) return false;
    type_ = static_cast<std::uint16_t>(U16(bytes_, at_));
    length_ = U16(bytes_, at_ + 2);
    data_ = at_ + 4;
    if (data_ + length_ > bytes_.size()) throw DamagedWorkbook(fileName_, "запись BIFF обрезана");
    at_ = data_ + length_;
    return true;
  }
  std::uint16_t Type() const { return type_; }
  std::size_t Length() const { return length_; }
  std::size_t Data() const { return data_; }

 private:
  // These are references, so the byte vector and the name must outlive the walker.
  const std::vector<std::uint8_t>& bytes_;
  std::size_t at_;
  const std::string& fileName_;
  std::uint16_t type_ = 0;
  std::size_t length_ = 0;
  std::size_t data_ = 0;
};

std::vector<std::uint8_t> ReadWorkbookStream(const std::string& path, const std::string& fileName) {
  EnsureGsf();
  GError* error = nullptr;
  GObjectRef<GsfInput> input{gsf_input_stdio_new(path.c_str(), &error)};
  if (!input.p) {
    const std::string detail = error && error->message ? error->message : "";
    g_clear_error(&error);
    throw DamagedWorkbook(fileName, detail);
  }
  GObjectRef<GsfInfile> ole{gsf_infile_msole_new(input.p, &error)};
  if (!ole.p) {
    g_clear_error(&error);
    throw DamagedWorkbook(fileName, "");
  }
  GObjectRef<GsfInput> book{gsf_infile_child_by_name(ole.p, "Workbook")};
  if (!book.p) book.p = gsf_infile_child_by_name(ole.p, "Book");  // Excel 5.0/95
  if (!book.p) {
    // An encrypted .xlsx is an OLE2 file holding the encrypted package.
    GObjectRef<GsfInput> package{gsf_infile_child_by_name(ole.p, "EncryptedPackage")};
    if (package.p) throw EncryptedWorkbook(fileName);
    throw NotAWorkbook(fileName);
  }
  const gsf_off_t size = gsf_input_size(book.p);
  // An empty stream gives an empty vector. Its first Next fails, so ScanBiff throws NotAWorkbook.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (size > 0 && !gsf_input_read(book.p, bytes.size(), bytes.data()))
    throw DamagedWorkbook(fileName, "");
  return bytes;
}

}  // namespace

BiffFacts ScanBiff(const std::string& path, const std::string& fileName) {
  const std::vector<std::uint8_t> bytes = ReadWorkbookStream(path, fileName);
  BiffFacts facts;
  Records globals(bytes, 0, fileName);
  // A stream that does not begin with BOF is not taken as a workbook.
  if (!globals.Next() || globals.Type() != biff8::kBof) throw NotAWorkbook(fileName);
  std::optional<std::uint32_t> sheetAt;
  int sheetIndex = 0;
  while (globals.Next() && globals.Type() != biff8::kEof) {
    if (globals.Type() == kFilePass) throw EncryptedWorkbook(fileName);
    // Bytes 0 to 3 hold the sheet's stream offset and byte 5 its type. sheetIndex counts every
    // BOUNDSHEET, so firstWorksheet is an index among all sheets.
    if (globals.Type() == biff8::kBoundSheet && globals.Length() >= 6) {
      if (!sheetAt && bytes[globals.Data() + 5] == kWorksheetType) {
        sheetAt = U32(bytes, globals.Data());
        facts.firstWorksheet = sheetIndex;
      }
      ++sheetIndex;
    }
  }
  if (!sheetAt) return facts;
  facts.hasWorksheet = true;

  // The sheet's records up to its EOF; an embedded chart brings its own BOF/EOF.
  Records sheet(bytes, *sheetAt, fileName);
  // The sheet's own BOF raises depth to 1. An embedded BOF raises it to 2, so only depth-1 records
  // are taken.
  int depth = 0;
  while (sheet.Next()) {
    const std::size_t d = sheet.Data();
    if (sheet.Type() == biff8::kBof) {
      ++depth;
    } else if (sheet.Type() == biff8::kEof) {
      if (--depth <= 0) break;
    } else if (depth == 1 && sheet.Type() == biff8::kFormula && sheet.Length() >= 4) {
      facts.firstFormula =
          BiffFacts::Cell{static_cast<int>(U16(bytes, d)), static_cast<int>(U16(bytes, d + 2))};
      break;
    } else if (depth == 1 && sheet.Type() == biff8::kBoolErr && sheet.Length() >= 8) {
      // Row, column, then value at byte 6, with byte 7 nonzero for an error.
      facts.boolErrs.push_back({static_cast<int>(U16(bytes, d)),
                                static_cast<int>(U16(bytes, d + 2)), bytes[d + 7] != 0,
                                bytes[d + 6]});
    }
    // A first record other than BOF leaves depth at 0 and ends the walk.
    if (depth <= 0) break;
  }
  return facts;
}

std::string BiffErrorText(unsigned char code) {
  switch (code) {
    case 0x00:
      return "#NULL!";
    case 0x07:
      return "#DIV/0!";
    case 0x0F:
      return "#VALUE!";
    case 0x17:
      return "#REF!";
    case 0x1D:
      return "#NAME?";
    case 0x24:
      return "#NUM!";
    // Any code not listed above reads as #N/A.
    default:
      return "#N/A";
  }
}

}  // namespace hydro
