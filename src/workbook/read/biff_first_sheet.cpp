#include "workbook/read/biff_first_sheet.h"

#include <algorithm>
#include <array>
#include <optional>

#include "workbook/biff8_record_types.h"
#include "workbook/read/biff_stream.h"
#include "workbook/read/biff_strings.h"
#include "workbook/read/reader_errors.h"
#include "workbook/workbook_limits.h"

namespace hydro {
namespace {

namespace rt = biff8;
constexpr std::uint16_t kFilePass = 0x002F;
constexpr std::uint16_t kLabel = 0x0204;
constexpr std::uint16_t kString = 0x0207;
constexpr std::uint16_t kIndex = 0x020B;
constexpr std::uint16_t kDbCell = 0x00D7;
constexpr std::uint16_t kSharedFormula = 0x04BC;
constexpr std::uint16_t kArray = 0x0221;
constexpr std::uint16_t kTable = 0x0236;
constexpr std::uint16_t kBlank = 0x0201;
constexpr std::uint16_t kMulBlank = 0x00BE;
constexpr std::uint16_t kMulRk = 0x00BD;
constexpr std::uint16_t kOldDimensions = 0x0000;
constexpr std::uint16_t kBiff8Version = 0x0600;
constexpr std::uint8_t kWorksheetType = 0x00;

// Records that hold the value of one cell, row and column first; the record
// types of every BIFF version FreeXL reads.
bool IsCellRecord(std::uint16_t type) {
  switch (type) {
    case 0x0001:  // BLANK, BIFF2
    case 0x0002:  // INTEGER, BIFF2
    case 0x0003:  // NUMBER, BIFF2
    case 0x0004:  // LABEL, BIFF2
    case 0x0005:  // BOOLERR, BIFF2
    case rt::kFormula:
    case kBlank:
    case rt::kNumber:
    case kLabel:
    case rt::kBoolErr:
    case 0x0206:  // FORMULA, BIFF3
    case 0x0406:  // FORMULA, BIFF4
    case 0x027E:  // RK
    case rt::kLabelSst:
    case 0x00D6:  // RSTRING
      return true;
    default:
      return false;
  }
}

unsigned U16(const std::uint8_t* b) {
  return b[0] | (b[1] << 8);
}
std::uint32_t U32(const std::uint8_t* b) {
  return U16(b) | (std::uint32_t{U16(b + 2)} << 16);
}

struct Record {
  std::uint16_t type;
  const std::uint8_t* data;
  std::size_t length;
};

// Steps through the records of a stream from a position; every record must
// lie inside it.
class Records {
 public:
  Records(const std::vector<std::uint8_t>& bytes, std::size_t at, const std::string& fileName)
      : bytes_(bytes), at_(at), fileName_(fileName) {}
  std::optional<Record> Next() {
    if (at_ + 4 > bytes_.size()) return std::nullopt;
    Record r{static_cast<std::uint16_t>(U16(&bytes_[at_])), nullptr, U16(&bytes_[at_ + 2])};
    if (at_ + 4 + r.length > bytes_.size())
      throw DamagedWorkbook(fileName_, "запись BIFF обрезана");
    r.data = bytes_.data() + at_ + 4;
    at_ += 4 + r.length;
    return r;
  }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t at_;
  const std::string& fileName_;
};

class Output {
 public:
  std::vector<std::uint8_t> bytes;
  void Copy(const Record& r) { Put(r.type, r.data, r.length); }
  void Put(std::uint16_t type, const std::uint8_t* data, std::size_t length) {
    const std::uint8_t head[4] = {
        static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(type >> 8),
        static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8)};
    bytes.insert(bytes.end(), head, head + 4);
    bytes.insert(bytes.end(), data, data + length);
  }
  void Put(std::uint16_t type, const std::vector<std::uint8_t>& data) {
    Put(type, data.data(), data.size());
  }
};

// The cell head of a record (row, column, format), 6 bytes, followed by more.
std::vector<std::uint8_t> CellRecord(const Record& formula,
                                     std::initializer_list<std::uint8_t> more) {
  std::vector<std::uint8_t> d(formula.data, formula.data + 6);
  d.insert(d.end(), more);
  return d;
}

// Rewrites the first worksheet's records: formulas become value records.
class SheetCopier {
 public:
  SheetCopier(Output& out, BiffFirstSheet& result, const std::string& fileName)
      : out_(out), result_(result), fileName_(fileName) {}

  void Take(const Record& r) {
    if (!sawBof_) {
      sawBof_ = true;
      biff8_ = r.length >= 2 && U16(r.data) == kBiff8Version;
      out_.Copy(r);
      afterBof_ = out_.bytes.size();
      return;
    }
    // FreeXL sizes its cell grid by the DIMENSIONS record and trusts it: the
    // sheet gets one, written at the end from the cells really there.
    // A second one is a damaged record: a value lost there is not to be
    // passed over in silence.
    if (r.type == rt::kDimensions || r.type == kOldDimensions) {
      if (dimensionsAt_) throw DamagedWorkbook(fileName_, "лишняя запись DIMENSIONS");
      dimensionsAt_ = out_.bytes.size();
      return;
    }
    if (!Extend(r)) return;
    CheckRecordText(r.type, {r.data, r.length}, biff8_, fileName_);
    if (pendingString_ && r.type != kString && r.type != kSharedFormula && r.type != kArray &&
        r.type != kTable)
      Unreadable(*pendingString_);
    // A text result too long for one record runs on: not taken.
    if (takenString_ && r.type == rt::kContinue) Unreadable(*takenString_);
    takenString_.reset();
    switch (r.type) {
      case rt::kFormula:
        Formula(r);
        break;
      case kString:
        if (pendingString_) TakeString(r);
        break;
      case rt::kBoolErr:
        if (r.length >= 8) Note(r, r.data[6], r.data[7] != 0);
        out_.Copy(r);
        break;
      case kSharedFormula:
      case kArray:
      case kTable:
      case kIndex:
      case kDbCell:
        break;
      case rt::kEof:
        if (pendingString_) Unreadable(*pendingString_);
        out_.Copy(r);
        break;
      default:
        out_.Copy(r);
    }
  }

 private:
  struct Pending {
    std::array<std::uint8_t, 6> head;
    int row;
    int col;
  };

  void Formula(const Record& r) {
    if (r.length < 14) throw DamagedWorkbook(fileName_, "запись BIFF обрезана");
    const std::uint8_t* value = r.data + 6;
    if (U16(value + 6) != 0xFFFF) {  // a number
      out_.Put(rt::kNumber, r.data, 14);
      return;
    }
    switch (value[0]) {
      case 0: {  // a text, given by the STRING record that follows
        Pending p{{}, static_cast<int>(U16(r.data)), static_cast<int>(U16(r.data + 2))};
        std::copy(r.data, r.data + 6, p.head.begin());
        pendingString_ = p;
        break;
      }
      case 1:  // a truth value
      case 2:  // an error
        out_.Put(rt::kBoolErr, CellRecord(r, {value[2], static_cast<std::uint8_t>(value[0] == 2)}));
        Note(r, value[2], value[0] == 2);
        break;
      case 3:  // the empty text, which FreeXL cannot take as a label
        result_.emptyTexts.push_back(
            {static_cast<int>(U16(r.data)), static_cast<int>(U16(r.data + 2))});
        break;
      default:
        Unreadable({{}, static_cast<int>(U16(r.data)), static_cast<int>(U16(r.data + 2))});
    }
  }

  // The text result becomes a LABEL record; FreeXL takes no empty label.
  void TakeString(const Record& r) {
    const Pending p = *pendingString_;
    pendingString_.reset();
    takenString_ = p;
    if (r.length < 2 || U16(r.data) == 0) {
      result_.emptyTexts.push_back({p.row, p.col});
      return;
    }
    if (r.length + 6 > rt::kMaxRecordData) Unreadable(p);
    std::vector<std::uint8_t> label(p.head.begin(), p.head.end());
    label.insert(label.end(), r.data, r.data + r.length);
    out_.Put(kLabel, label);
  }

  void Note(const Record& r, std::uint8_t value, bool isError) {
    result_.boolErrs.push_back(
        {static_cast<int>(U16(r.data)), static_cast<int>(U16(r.data + 2)), isError, value});
  }

  // Widens the cell area by the cell of r; false for a blank cell beyond the
  // load's bounds, which holds no value and is left out.
  bool Extend(const Record& r) {
    const bool several = r.type == kMulRk || r.type == kMulBlank;
    if (!IsCellRecord(r.type) && !several) return true;
    if (r.length < (several ? 6u : 4u)) throw DamagedWorkbook(fileName_, "запись BIFF обрезана");
    const int row = static_cast<int>(U16(r.data));
    const int first = static_cast<int>(U16(r.data + 2));
    const int last = several ? static_cast<int>(U16(r.data + r.length - 2)) : first;
    if (last < first || last >= kXlsSheetCols)
      throw DamagedWorkbook(fileName_, "ячейка за пределами листа");
    const bool blank = r.type == kBlank || r.type == kMulBlank || r.type == 0x0001;
    if (row >= kMaxSheetRows || last >= kMaxSheetCols) {
      if (blank) return false;
      throw SheetTooLarge(fileName_, row, first < kMaxSheetCols ? last : first);
    }
    rows_ = std::max(rows_, row + 1);
    cols_ = std::max(cols_, last + 1);
    return true;
  }

 public:
  // The one DIMENSIONS record, where the first one stood or after the BOF.
  void WriteDimensions() {
    std::vector<std::uint8_t> d;
    auto put16 = [&](unsigned v) {
      d.push_back(static_cast<std::uint8_t>(v));
      d.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    put16(0);
    if (biff8_) put16(0);
    put16(static_cast<unsigned>(rows_));
    if (biff8_) put16(0);
    put16(0);
    put16(static_cast<unsigned>(cols_));
    put16(0);
    Output record;
    record.Put(rt::kDimensions, d);
    const std::size_t at = dimensionsAt_.value_or(afterBof_);
    out_.bytes.insert(out_.bytes.begin() + static_cast<std::ptrdiff_t>(at), record.bytes.begin(),
                      record.bytes.end());
  }

 private:
  [[noreturn]] void Unreadable(const Pending& p) {
    throw FormulaWithoutValue(fileName_, p.row, p.col);
  }

  Output& out_;
  BiffFirstSheet& result_;
  const std::string& fileName_;
  std::optional<Pending> pendingString_;  // a text formula awaiting its STRING record
  std::optional<Pending> takenString_;    // the one whose STRING was the last record
  bool sawBof_ = false;
  bool biff8_ = true;
  std::size_t afterBof_ = 0;
  std::optional<std::size_t> dimensionsAt_;
  int rows_ = 0;  // the cell area, from row and column 0
  int cols_ = 0;
};

}  // namespace

BiffFirstSheet ExtractFirstSheet(const std::string& path, const std::string& fileName, int sheet) {
  BiffFirstSheet result;
  auto [name, bytes] = ReadBiffStream(path, fileName);
  result.streamName = name;

  // The globals: find the sheets and the first worksheet among them.
  Records globals(bytes, 0, fileName);
  std::optional<Record> bof = globals.Next();
  if (!bof || bof->type != rt::kBof || bof->length < 4) throw NotAWorkbook(fileName);
  std::optional<Record> sheetEntry;
  std::vector<Record> records{*bof};
  for (std::optional<Record> r = globals.Next(); r; r = globals.Next()) {
    records.push_back(*r);
    if (r->type == kFilePass) throw EncryptedWorkbook(fileName);
    if (r->type == rt::kBoundSheet && r->length >= 6 && r->data[5] == kWorksheetType &&
        result.worksheetCount++ == sheet)
      sheetEntry = r;
    if (r->type == rt::kEof) break;
  }
  if (!sheetEntry) throw WorkbookWithoutSheets(fileName);
  const bool biff8 = U16(bof->data) == kBiff8Version;
  for (std::size_t i = 0; i < records.size(); ++i) {
    CheckRecordText(records[i].type, {records[i].data, records[i].length}, biff8, fileName);
    if (records[i].type != rt::kSst || !biff8) continue;
    std::vector<BiffData> segments{{records[i].data, records[i].length}};
    for (std::size_t j = i + 1; j < records.size() && records[j].type == rt::kContinue; ++j)
      segments.push_back({records[j].data, records[j].length});
    CheckSharedStrings(segments, fileName);
  }

  // The globals again, with the one sheet entry in place of all.
  Output out;
  std::size_t offsetAt = 0;
  bool entryWritten = false;
  for (const Record& r : records) {
    if (r.type == rt::kBoundSheet) {
      if (entryWritten) continue;
      offsetAt = out.bytes.size() + 4;
      out.Copy(*sheetEntry);
      entryWritten = true;
    } else if (r.type != rt::kExtSst) {  // its offsets would no longer hold
      out.Copy(r);
    }
  }
  const auto sheetAt = static_cast<std::uint32_t>(out.bytes.size());
  for (int i = 0; i < 4; ++i)
    out.bytes[offsetAt + i] = static_cast<std::uint8_t>(sheetAt >> (8 * i));

  // The sheet's own records up to its EOF; an embedded chart's BOF..EOF is left out.
  Records sheetRecords(bytes, U32(sheetEntry->data), fileName);
  SheetCopier copier(out, result, fileName);
  int depth = 0;
  for (std::optional<Record> r = sheetRecords.Next(); r; r = sheetRecords.Next()) {
    if (r->type == rt::kBof) ++depth;
    if (depth == 0) throw DamagedWorkbook(fileName, "лист не начинается записью BOF");
    if (depth == 1) copier.Take(*r);
    if (r->type == rt::kEof && --depth == 0) break;
  }
  if (depth != 0) throw DamagedWorkbook(fileName, "лист обрезан");
  copier.WriteDimensions();
  result.stream = std::move(out.bytes);
  return result;
}

std::string BiffErrorText(std::uint8_t code) {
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
    default:
      return "#N/A";
  }
}

}  // namespace hydro
