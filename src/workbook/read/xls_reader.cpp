/*
 * Reads one worksheet of an .xls workbook. ExtractFirstSheet cuts that sheet's stream out, GSF
 * writes the stream into a temporary compound file, and FreeXL reads the file back cell by cell
 * into a ValueCollector. Booleans, error values and empty text cells come from the cut-out sheet
 * instead. The temporary file and the FreeXL handle are held by objects that unlink and close them
 * on every exit, including throws. FreeXL status codes become EWorkbookError through OpenError.
 */
#include "workbook/read/xls_reader.h"

#include <freexl.h>
#include <gsf/gsf.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "workbook/gsf_ready.h"
#include "workbook/read/biff_first_sheet.h"
#include "workbook/read/date_text.h"
#include "workbook/read/reader_errors.h"
#include "workbook/read/value_collector.h"

namespace hydro {
namespace {

// freexl_open fills the handle through Out, and it is closed when the holder leaves scope, so each
// throw in ReadXls still releases it.
class FreeXlHandle {
 public:
  ~FreeXlHandle() {
    if (handle_) freexl_close(handle_);
  }
  const void** Out() { return &handle_; }
  const void* Get() const { return handle_; }

 private:
  const void* handle_ = nullptr;
};

// Codes without a case of their own report the numeric FreeXL code in the message.
EWorkbookError OpenError(int code, const std::string& fileName) {
  switch (code) {
    case FREEXL_INSUFFICIENT_MEMORY:
      return DamagedWorkbook(fileName, "недостаточно памяти");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
      return NotAWorkbook(fileName);
    case FREEXL_UNSUPPORTED_CHARSET:
    case FREEXL_INVALID_CHARACTER:
      return DamagedWorkbook(fileName, "текст в неизвестной кодировке");
    default:
      return DamagedWorkbook(fileName, "код FreeXL " + std::to_string(code));
  }
}

// The cut-out sheet as an OLE2 file of its own for FreeXL, which reads only
// files; removed again when done, also when writing it fails.
class TemporaryXls {
 public:
  TemporaryXls(const BiffFirstSheet& sheet, const std::string& fileName) {
    std::string pattern = (std::filesystem::temp_directory_path() / "hydro-xls-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) throw WorkbookUnreadable(fileName, errno);
    // The path is stored right after mkstemp so that Removed unlinks the file even when a later
    // step here throws, because an already built member is destroyed then.
    file_.path = pattern;
    FILE* file = ::fdopen(fd, "wb");
    if (!file) {
      ::close(fd);
      throw WorkbookUnreadable(fileName, errno);
    }
    EnsureGsf();
    // With FALSE, GSF closes the FILE along with the sink, so the FILE is closed by hand only when
    // no sink was made.
    GsfOutput* sink = gsf_output_stdio_new_FILE(file_.path.c_str(), file, FALSE);
    if (!sink) {
      std::fclose(file);
      throw WorkbookUnreadable(fileName, EIO);
    }
    GsfOutfile* ole = gsf_outfile_msole_new(sink);
    GsfOutput* stream = ole ? gsf_outfile_new_child(ole, sheet.streamName.c_str(), FALSE) : nullptr;
    // Because ok is the right operand, each close runs even after an earlier failure. The child
    // stream is closed before its ole parent, and the sink is closed only if still open. Any
    // failure is reported as ENOSPC.
    bool ok = stream && gsf_output_write(stream, sheet.stream.size(), sheet.stream.data());
    if (stream) ok = gsf_output_close(stream) && ok;
    if (ole) ok = gsf_output_close(GSF_OUTPUT(ole)) && ok;
    if (!gsf_output_is_closed(sink)) ok = gsf_output_close(sink) && ok;
    if (stream) g_object_unref(stream);
    if (ole) g_object_unref(ole);
    g_object_unref(sink);
    if (!ok) throw WorkbookUnreadable(fileName, ENOSPC);
  }
  const std::string& Path() const { return file_.path; }

 private:
  struct Removed {
    std::string path;
    ~Removed() {
      if (!path.empty()) ::unlink(path.c_str());
    }
  };
  Removed file_;
};

// FreeXL writes dates as "2023-03-01", "2023-03-01 07:05:09" or "07:05:09".
std::string DateText(const FreeXL_CellValue& cell) {
  // Fields sscanf cannot fill keep these defaults: a time cell "07:05:09" becomes 1899-12-30
  // 07:05:09, and a date without a time gets 00:00:00.
  int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
  const char* text = cell.value.text_value;
  if (cell.type == FREEXL_CELL_TIME) {
    std::sscanf(text, "%d:%d:%d", &hour, &minute, &second);
  } else {
    std::sscanf(text, "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second);
  }
  return DateTimeText(year, month, day, hour, minute, second);
}

}  // namespace

SheetValues ReadXls(const std::string& path, const std::string& fileName, int index,
                    XlsSheetFacts* facts) {
  // The temporary file holds just the cut-out sheet, which is why worksheet 0 is selected below
  // whatever index was asked for.
  const BiffFirstSheet sheet = ExtractFirstSheet(path, fileName, index);
  const TemporaryXls file(sheet, fileName);
  FreeXlHandle handle;
  const int opened = freexl_open(file.Path().c_str(), handle.Out());
  if (opened != FREEXL_OK) throw OpenError(opened, fileName);
  if (!handle.Get()) throw DamagedWorkbook(fileName, "");  // FreeXL may fail without saying so
  int result = freexl_select_active_worksheet(handle.Get(), 0);
  unsigned int rows = 0;
  unsigned short cols = 0;
  if (result == FREEXL_OK) result = freexl_worksheet_dimensions(handle.Get(), &rows, &cols);
  if (result != FREEXL_OK) throw OpenError(result, fileName);
  // worksheetCount comes from the cut-out step, not from FreeXL, because FreeXL sees only the
  // temporary file; ReadAllSheets loops over the later sheets with it.
  if (facts) {
    facts->worksheetCount = sheet.worksheetCount;
    const char* name = nullptr;
    if (freexl_get_worksheet_name(handle.Get(), 0, &name) == FREEXL_OK && name) facts->name = name;
  }

  ValueCollector values(fileName);
  for (unsigned int r = 0; r < rows; ++r) {
    for (unsigned int c = 0; c < cols; ++c) {
      FreeXL_CellValue cell;
      const int got = freexl_get_cell_value(handle.Get(), r, static_cast<unsigned short>(c), &cell);
      if (got != FREEXL_OK) throw OpenError(got, fileName);
      const int row = static_cast<int>(r);
      const int col = static_cast<int>(c);
      // Cell kinds without a case add nothing, so they neither set a value nor widen the grid.
      switch (cell.type) {
        case FREEXL_CELL_INT:
          values.Number(row, col, cell.value.int_value);
          break;
        case FREEXL_CELL_DOUBLE:
          // The bits of an infinity or a NaN are no number a sheet holds.
          if (!std::isfinite(cell.value.double_value))
            throw BadNumberCell(fileName, row, col,
                                std::isnan(cell.value.double_value) ? "NaN" : "Inf");
          values.Number(row, col, cell.value.double_value);
          break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
          values.Text(row, col, CellKind::kText,
                      cell.value.text_value ? cell.value.text_value : "");
          break;
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
          values.Text(row, col, CellKind::kOther, DateText(cell));
          break;
        default:
          break;
      }
    }
  }
  // These come after FreeXL's cells, so at the same cell they are applied last; a boolean is
  // stored as 0 or 1 and an error as BiffErrorText's text.
  for (const BiffFirstSheet::BoolErr& b : sheet.boolErrs) {
    if (b.isError) {
      values.Text(b.row, b.col, CellKind::kError, BiffErrorText(b.value));
    } else {
      values.Boolean(b.row, b.col, b.value != 0);
    }
  }
  // Each gets a text entry of length zero, which still marks the cell as text and extends the row
  // and column counts.
  for (const BiffFirstSheet::Cell& c : sheet.emptyTexts)
    values.Text(c.row, c.col, CellKind::kText, {});
  return values.Build();
}

}  // namespace hydro
