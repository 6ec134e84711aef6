#include "workbook/write/biff8_writer.h"

#include <gsf/gsf.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "workbook/gsf_ready.h"
#include "workbook/write/biff8_records.h"
#include "workbook/write/biff8_shared_strings.h"
#include "workbook/write/replacing_file.h"
#include "workbook/write/store_failure.h"

namespace hydro {
namespace {

using biff8::CollectStrings;
using biff8::RecordWriter;
using biff8::SharedStrings;
using biff8::Utf16;
using biff8::WriteSst;

constexpr std::uint16_t kCellXf = 15;  // the one cell format, after 15 style formats

// The workbook globals; gives the places of the sheets' stream offsets to patch.
std::vector<std::size_t> WriteGlobals(RecordWriter& w, const std::vector<NamedSheetCells>& sheets,
                                      const SharedStrings& strings) {
  w.Record(biff8::kBof,
           {0x00, 0x06, 0x05, 0x00, 0xBB, 0x0D, 0xCC, 0x07, 0, 0, 0, 0, 0x06, 0, 0, 0});
  w.Record(biff8::kCodePage, {0xB0, 0x04});  // 1200: UTF-16
  w.Record(biff8::kWindow1,
           {0, 0, 0, 0, 0x00, 0x40, 0x00, 0x20, 0x38, 0, 0, 0, 0, 0, 1, 0, 0x58, 0x02});
  for (int i = 0; i < 4; ++i) {  // readers expect fonts 0 to 3
    w.Begin(biff8::kFont);
    w.U16(200);  // 10 pt
    w.U16(0);
    w.U16(0x7FFF);  // automatic colour
    w.U16(400);     // normal weight
    w.U16(0);
    w.U8(0);
    w.U8(0);
    w.U8(0xCC);  // Cyrillic character set
    w.U8(0);
    w.ShortString(u"Arial");
    w.End();
  }
  for (int i = 0; i < 15; ++i) {
    const std::uint8_t used = i == 0 ? 0x00 : 0xF4;
    w.Record(biff8::kXf,
             {0, 0, 0, 0, 0xF5, 0xFF, 0x20, 0, 0, used, 0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0x20});
  }
  w.Record(biff8::kXf, {0, 0, 0, 0, 0x01, 0x00, 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0x20});
  w.Record(biff8::kStyle, {0x00, 0x80, 0x00, 0xFF});  // "Normal"
  std::vector<std::size_t> offsetsAt;
  for (const NamedSheetCells& sheet : sheets) {
    w.Begin(biff8::kBoundSheet);
    offsetsAt.push_back(w.Position());
    w.U32(0);
    w.U8(0);  // visible
    w.U8(0);  // worksheet
    w.ShortString(Utf16(sheet.name));
    w.End();
  }
  WriteSst(w, strings);
  w.Record(biff8::kEof, {});
  return offsetsAt;
}

// Unreferences a libgsf object when it goes out of scope.
template <typename T>
struct GsfRef {
  T* p = nullptr;
  ~GsfRef() {
    if (p) g_object_unref(p);
  }
};

class SheetStream {
 public:
  // Without an output the records stay in the writer.
  explicit SheetStream(GsfOutput* out) : out_(out) {}
  RecordWriter& W() { return w_; }
  // Called between records: hands the buffered records on in large pieces.
  void Flush(bool force = false) {
    auto& bytes = w_.Bytes();
    if (!out_ || bytes.empty() || (!force && bytes.size() < (1u << 20))) return;
    if (!gsf_output_write(out_, bytes.size(), bytes.data())) throw StoreFailure("ошибка записи");
    bytes.clear();
  }

 private:
  GsfOutput* out_;
  RecordWriter w_;
};

// Writes one sheet; textCell is the index, among all sheets' text cells, of
// its first one.
void WriteSheet(SheetStream& stream, const SheetCells& cells, const SharedStrings& strings,
                std::size_t& textCell, bool selected) {
  RecordWriter& w = stream.W();
  w.Record(biff8::kBof,
           {0x00, 0x06, 0x10, 0x00, 0xBB, 0x0D, 0xCC, 0x07, 0, 0, 0, 0, 0x06, 0, 0, 0});
  int firstCol = cells.ColCount();
  for (std::size_t i = 0; i < cells.Size(); ++i) firstCol = std::min(firstCol, cells.At(i).col);
  // The first row and column used, and those after the last.
  w.Begin(biff8::kDimensions);
  if (cells.Size() > 0) {
    w.U32(static_cast<std::uint32_t>(cells.At(0).row));
    w.U32(static_cast<std::uint32_t>(cells.RowCount()));
    w.U16(static_cast<std::uint16_t>(firstCol));
    w.U16(static_cast<std::uint16_t>(cells.ColCount()));
  } else {
    w.U32(0);
    w.U32(0);
    w.U16(0);
    w.U16(0);
  }
  w.U16(0);
  w.End();

  // Rows go in blocks of 32: the ROW records of a block, then its cells.
  for (std::size_t begin = 0; begin < cells.Size();) {
    const int block = cells.At(begin).row / 32;
    std::size_t end = begin;
    while (end < cells.Size() && cells.At(end).row / 32 == block) ++end;
    for (std::size_t i = begin; i < end;) {
      const int row = cells.At(i).row;
      const int colMic = cells.At(i).col;
      int colMac = colMic;
      for (; i < end && cells.At(i).row == row; ++i) colMac = cells.At(i).col;
      w.Begin(biff8::kRow);
      w.U16(static_cast<std::uint16_t>(row));
      w.U16(static_cast<std::uint16_t>(colMic));
      w.U16(static_cast<std::uint16_t>(colMac + 1));  // the column after the last
      w.U16(0x00FF);                                  // default height
      w.U32(0);
      w.U16(0x0100);
      w.U16(kCellXf);
      w.End();
    }
    for (std::size_t i = begin; i < end; ++i) {
      const SheetCell c = cells.At(i);
      w.Begin(c.isNumber ? biff8::kNumber : biff8::kLabelSst);
      w.U16(static_cast<std::uint16_t>(c.row));
      w.U16(static_cast<std::uint16_t>(c.col));
      w.U16(kCellXf);
      if (c.isNumber) {
        w.F64(c.number);
      } else {
        w.U32(strings.ofTextCell[textCell++]);
      }
      w.End();
    }
    stream.Flush();
    begin = end;
  }
  // Grid lines, headers, zeros shown; the first sheet selected.
  const std::uint8_t selection = selected ? 0x06 : 0x00;
  w.Record(biff8::kWindow2, {0xB6, selection, 0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  w.Record(biff8::kEof, {});
  stream.Flush(true);
}

// The library's words, or the system's reason where the failing write left one.
[[noreturn]] void FailFromGsf(GsfOutput* out, const std::string& path) {
  const int systemError = errno;
  const GError* error = out ? gsf_output_error(out) : nullptr;
  throw StoreFailure(WriteFailureText(
      systemError, path,
      std::string("ошибка записи книги .xls") +
          (error && error->message ? std::string(" (") + error->message + ")" : "")));
}

}  // namespace

void WriteXls(const std::vector<NamedSheetCells>& sheets, const std::string& path) {
  EnsureGsf();

  const SharedStrings strings = CollectStrings(sheets);
  RecordWriter globals;
  const std::vector<std::size_t> offsetsAt = WriteGlobals(globals, sheets, strings);
  // The later sheets are small: made first, they go right after the globals,
  // and the first sheet, written in pieces, comes last in the stream.
  std::vector<std::vector<std::uint8_t>> later;
  {
    std::size_t at = 0;  // the later sheets' text cells follow the first's
    for (std::size_t i = 0; i < sheets[0].cells.Size(); ++i) at += !sheets[0].cells.At(i).isNumber;
    for (std::size_t k = 1; k < sheets.size(); ++k) {
      SheetStream buffered(nullptr);
      WriteSheet(buffered, sheets[k].cells, strings, at, false);
      later.push_back(std::move(buffered.W().Bytes()));
    }
  }
  std::size_t place = globals.Bytes().size();
  for (std::size_t k = 1; k < sheets.size(); ++k) {
    globals.Patch32(offsetsAt[k], static_cast<std::uint32_t>(place));
    place += later[k - 1].size();
  }
  globals.Patch32(offsetsAt[0], static_cast<std::uint32_t>(place));

  errno = 0;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw StoreFailure(SystemErrorText(errno));
  GsfRef<GsfOutput> sink{gsf_output_stdio_new_FILE(path.c_str(), file, FALSE)};
  if (!sink.p) {
    std::fclose(file);
    throw StoreFailure("ошибка записи книги .xls");
  }
  GsfRef<GsfOutfile> ole{gsf_outfile_msole_new(sink.p)};
  GsfRef<GsfOutput> book{ole.p ? gsf_outfile_new_child(ole.p, "Workbook", FALSE) : nullptr};
  if (!book.p) FailFromGsf(sink.p, path);

  if (!gsf_output_write(book.p, globals.Bytes().size(), globals.Bytes().data()))
    FailFromGsf(book.p, path);
  for (const std::vector<std::uint8_t>& bytes : later)
    if (!gsf_output_write(book.p, bytes.size(), bytes.data())) FailFromGsf(book.p, path);
  SheetStream stream(book.p);
  std::size_t firstText = 0;
  WriteSheet(stream, sheets[0].cells, strings, firstText, true);
  if (!gsf_output_close(book.p)) FailFromGsf(book.p, path);
  if (!gsf_output_close(GSF_OUTPUT(ole.p))) FailFromGsf(GSF_OUTPUT(ole.p), path);
  // Closing the compound file closes the file under it.
  if (!gsf_output_is_closed(sink.p) && !gsf_output_close(sink.p)) FailFromGsf(sink.p, path);
  if (gsf_output_error(sink.p)) FailFromGsf(sink.p, path);
}

}  // namespace hydro
