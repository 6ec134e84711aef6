/*
 * Encodes sheet values or an error into the binary reply laid out in reader_reply.h, and decodes
 * such a reply with a check on every count, length and place. Writer appends fixed-size values in
 * native byte order, which the static_assert pins to little-endian, and raw bytes; Reader takes
 * them back in the same order. On the first read past the end, Reader records a fault and returns
 * zeros or empty views. Decoding stops at the first fault, and that fault's text becomes the
 * reply's fault.
 */
#include "workbook/read/reader_reply.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "workbook/workbook_limits.h"

namespace hydro {
namespace {

constexpr std::string_view kMagic = "HLRD";
constexpr std::string_view kEnd = "END.";
constexpr std::uint8_t kValuesReply = 1;
constexpr std::uint8_t kErrorReply = 2;
// Caps shared by both sides: EncodeErrorReply trims to them, and DecodeError and DecodeSheet
// refuse any longer length.
constexpr std::size_t kMaxKindLength = 64;
constexpr std::size_t kMaxMessageLength = 1 << 16;
constexpr std::size_t kMaxSheetNameLength = 1024;

static_assert(std::endian::native == std::endian::little,
              "the reply is written as memory holds it");

class Writer {
 public:
  template <typename T>
  void Put(T value) {
    // Copies the value's bytes as memory holds them; with the little-endian check this matches the
    // documented layout.
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out_.append(bytes, sizeof value);
  }
  void Bytes(std::string_view b) { out_.append(b); }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// Reads a reply; any read past the end marks it broken and gives zeros.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  template <typename T>
  T Get() {
    T value{};
    // at_ never passes in_.size(), so the subtraction cannot wrap; a short read leaves at_ where
    // it was.
    if (in_.size() - at_ < sizeof value) {
      Fail("ответ оборван");
      return value;
    }
    std::memcpy(&value, in_.data() + at_, sizeof value);
    at_ += sizeof value;
    return value;
  }
  std::string_view Bytes(std::size_t n) {
    if (in_.size() - at_ < n) {
      Fail("ответ оборван");
      return {};
    }
    const std::string_view b = in_.substr(at_, n);
    at_ += n;
    return b;
  }
  // Only the first fault is kept, so the message names the first thing that went wrong, not what
  // followed from it.
  void Fail(std::string why) {
    if (fault_.empty()) fault_ = std::move(why);
  }
  bool Broken() const { return !fault_.empty(); }
  bool AtEnd() const { return at_ == in_.size(); }
  std::string TakeFault() { return std::move(fault_); }

 private:
  std::string_view in_;
  std::size_t at_ = 0;
  std::string fault_;
};

void PutHeader(Writer& w, std::uint8_t type) {
  w.Bytes(kMagic);
  w.Put<std::uint16_t>(kReaderReplyVersion);
  w.Put<std::uint8_t>(type);
}

void DecodeSheet(Reader& r, std::vector<NamedSheet>& sheets) {
  const std::uint32_t nameLength = r.Get<std::uint32_t>();
  if (r.Broken()) return;
  if (nameLength > kMaxSheetNameLength) return r.Fail("слишком длинное имя листа");
  // name views the input bytes; it is copied into a std::string only when the whole sheet has
  // decoded.
  const std::string_view name = r.Bytes(nameLength);
  const std::uint32_t rowCount = r.Get<std::uint32_t>();
  const std::uint32_t colCount = r.Get<std::uint32_t>();
  const std::uint32_t count = r.Get<std::uint32_t>();
  if (r.Broken()) return;
  if (rowCount < 1 || rowCount > kMaxSheetRows || colCount < 1 || colCount > kMaxSheetCols)
    return r.Fail("размер листа вне границ");
  // Compared in 64 bits so that rowCount * colCount cannot overflow; more cells than places cannot
  // be a valid sheet.
  if (std::uint64_t{count} > std::uint64_t{rowCount} * colCount)
    return r.Fail("ячеек больше, чем на листе");
  SheetValues values(static_cast<int>(rowCount), static_cast<int>(colCount));
  std::uint64_t next = 0;  // the first place the next cell may take
  for (std::uint32_t i = 0; i < count && !r.Broken(); ++i) {
    const std::uint32_t row = r.Get<std::uint32_t>();
    const std::uint32_t col = r.Get<std::uint32_t>();
    // The kind is cast straight from a byte; any value outside the listed cases, kEmpty included,
    // falls to the default and fails.
    const auto kind = static_cast<CellKind>(r.Get<std::uint8_t>());
    if (r.Broken()) return;
    if (row >= rowCount || col >= colCount) return r.Fail("ячейка вне листа");
    // Places are row-major indices that must rise strictly. Example: with colCount 3, cell (1,0)
    // is place 3 and sets next to 4, so a following (0,2), place 2, fails, and so does a repeat of
    // (1,0). This refuses both cells out of order and a cell given twice.
    const std::uint64_t place = std::uint64_t{row} * colCount + col;
    if (place < next) return r.Fail("ячейки не по порядку");
    next = place + 1;
    const int rr = static_cast<int>(row);
    const int cc = static_cast<int>(col);
    switch (kind) {
      case CellKind::kNumber: {
        const double number = r.Get<double>();
        if (!std::isfinite(number)) return r.Fail("число не конечно");
        values.SetNumber(rr, cc, number);
        break;
      }
      case CellKind::kBoolean: {
        const std::uint8_t b = r.Get<std::uint8_t>();
        // Only 0 and 1 are taken as truth values.
        if (b > 1) return r.Fail("неверное логическое значение");
        values.SetBoolean(rr, cc, b != 0);
        break;
      }
      case CellKind::kText:
      case CellKind::kOther:
      case CellKind::kError: {
        const std::uint32_t length = r.Get<std::uint32_t>();
        // Bytes checks the length against what is left, so a false length breaks the reader
        // instead of reading past the input.
        const std::string_view text = r.Bytes(length);
        if (r.Broken()) return;
        values.SetText(rr, cc, kind, text);
        break;
      }
      default:
        return r.Fail("неизвестный вид значения");
    }
  }
  // A sheet is added only when it decoded whole.
  if (!r.Broken()) sheets.push_back({std::string(name), std::move(values)});
}

void DecodeValues(Reader& r, ReaderReply& reply) {
  const std::uint32_t sheetCount = r.Get<std::uint32_t>();
  if (r.Broken()) return;
  if (sheetCount < 1 || sheetCount > static_cast<std::uint32_t>(kMaxWorkbookSheets))
    return r.Fail("число листов вне границ");
  std::vector<NamedSheet> sheets;
  for (std::uint32_t k = 0; k < sheetCount && !r.Broken(); ++k) DecodeSheet(r, sheets);
  if (r.Broken()) return;
  // sheets is not empty here: sheetCount is at least 1, and a sheet that failed would have broken
  // the reader and returned above.
  reply.values = sheets.front().values;
  reply.sheets = std::move(sheets);
}

void DecodeError(Reader& r, ReaderReply& reply) {
  const std::uint16_t kindLength = r.Get<std::uint16_t>();
  if (kindLength > kMaxKindLength) return r.Fail("слишком длинный вид ошибки");
  // After a failed Get the length is 0, which passes the cap, and Bytes then reads nothing; the
  // fault from the first failure is what is kept.
  reply.errorKind = r.Bytes(kindLength);
  const std::uint32_t messageLength = r.Get<std::uint32_t>();
  if (messageLength > kMaxMessageLength) return r.Fail("слишком длинное сообщение");
  reply.errorMessage = r.Bytes(messageLength);
  const std::uint32_t detailLength = r.Get<std::uint32_t>();
  if (detailLength > kMaxMessageLength) return r.Fail("слишком длинное пояснение");
  reply.errorDetail = r.Bytes(detailLength);
  reply.isError = true;
}

}  // namespace

namespace {

void PutSheet(Writer& w, const std::string& name, const SheetValues& values) {
  w.Put<std::uint32_t>(static_cast<std::uint32_t>(name.size()));
  w.Bytes(name);
  w.Put<std::uint32_t>(values.RowCount());
  w.Put<std::uint32_t>(values.ColCount());
  std::uint32_t count = 0;
  // Cells are counted before any is written, because the count comes before them in the reply.
  for (int r = 0; r < values.RowCount(); ++r)
    for (int c = 0; c < values.ColCount(); ++c) count += values.At(r, c).kind != CellKind::kEmpty;
  w.Put<std::uint32_t>(count);
  // Row-major order here gives the strictly rising places that DecodeSheet demands.
  for (int r = 0; r < values.RowCount(); ++r) {
    for (int c = 0; c < values.ColCount(); ++c) {
      const CellValue v = values.At(r, c);
      if (v.kind == CellKind::kEmpty) continue;
      w.Put<std::uint32_t>(r);
      w.Put<std::uint32_t>(c);
      w.Put<std::uint8_t>(static_cast<std::uint8_t>(v.kind));
      if (v.kind == CellKind::kNumber) {
        w.Put<double>(v.number);
      } else if (v.kind == CellKind::kBoolean) {
        // A truth value is held in number and is sent as 0 or 1.
        w.Put<std::uint8_t>(v.number != 0);
      } else {
        w.Put<std::uint32_t>(static_cast<std::uint32_t>(v.text.size()));
        w.Bytes(v.text);
      }
    }
  }
}

}  // namespace

std::string EncodeSheetsReply(const std::vector<NamedSheet>& sheets) {
  Writer w;
  PutHeader(w, kValuesReply);
  w.Put<std::uint32_t>(static_cast<std::uint32_t>(sheets.size()));
  for (const NamedSheet& sheet : sheets) PutSheet(w, sheet.name, sheet.values);
  w.Bytes(kEnd);
  return w.Take();
}

std::string EncodeSheetReply(const SheetValues& values) {
  Writer w;
  PutHeader(w, kValuesReply);
  w.Put<std::uint32_t>(1);
  // The single sheet goes out with an empty name.
  PutSheet(w, {}, values);
  w.Bytes(kEnd);
  return w.Take();
}

std::string EncodeErrorReply(std::string_view kind, std::string_view message,
                             std::string_view detail) {
  // Trimmed to the decoder's caps, so an over-long text still gives a reply that decodes.
  kind = kind.substr(0, kMaxKindLength);
  message = message.substr(0, kMaxMessageLength);
  detail = detail.substr(0, kMaxMessageLength);
  Writer w;
  PutHeader(w, kErrorReply);
  w.Put<std::uint16_t>(static_cast<std::uint16_t>(kind.size()));
  w.Bytes(kind);
  w.Put<std::uint32_t>(static_cast<std::uint32_t>(message.size()));
  w.Bytes(message);
  w.Put<std::uint32_t>(static_cast<std::uint32_t>(detail.size()));
  w.Bytes(detail);
  w.Bytes(kEnd);
  return w.Take();
}

ReaderReply DecodeReaderReply(std::string_view bytes) {
  ReaderReply reply;
  Reader r(bytes);
  // An empty reply gets its own fault text, which tells a reader that wrote nothing apart from one
  // that wrote wrong bytes.
  if (bytes.empty()) {
    reply.fault = "пустой ответ";
    return reply;
  }
  // A reply shorter than the magic gives an empty view here, which does not match either.
  if (r.Bytes(kMagic.size()) != kMagic) {
    reply.fault = "не тот формат ответа";
    return reply;
  }
  // After a wrong version the type byte is still read, but the reader is broken, so nothing more
  // is decoded.
  if (r.Get<std::uint16_t>() != kReaderReplyVersion) r.Fail("не та версия ответа");
  const std::uint8_t type = r.Get<std::uint8_t>();
  if (!r.Broken()) {
    if (type == kValuesReply) {
      DecodeValues(r, reply);
    } else if (type == kErrorReply) {
      DecodeError(r, reply);
    } else {
      r.Fail("неизвестный вид ответа");
    }
  }
  // Both the end marker and the exact end are required, so a cut-off reply or one with extra bytes
  // fails.
  if (!r.Broken() && r.Bytes(kEnd.size()) != kEnd) r.Fail("нет конца ответа");
  if (!r.Broken() && !r.AtEnd()) r.Fail("лишние байты после ответа");
  reply.fault = r.TakeFault();
  return reply;
}

}  // namespace hydro
