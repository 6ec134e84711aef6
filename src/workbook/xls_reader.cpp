/*
 * Reads the first worksheet of an Excel 97-2003 workbook into sheet values. ReadXls scans the raw
 * records first (ScanBiff), refusing a workbook with no worksheet or with a formula before FreeXL
 * opens it. It then selects the scan's first worksheet, walks every cell inside its dimensions,
 * and hands numbers, texts and dates to a ValueCollector. Truth values and errors are taken from
 * the scan's boolErrs after the grid loop, since the loop skips every cell type it does not name.
 */
#include "workbook/xls_reader.h"

#include <freexl.h>

#include <cstdio>

#include "workbook/biff_scan.h"
#include "workbook/date_text.h"
#include "workbook/reader_errors.h"
#include "workbook/value_collector.h"

namespace hydro {
namespace {

// Owns a FreeXL handle and closes it when the scope ends, so every throw after freexl_open still
// releases it; Out gives freexl_open the slot to fill.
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

// Turns a FreeXL result code into the workbook error for the user; any code not named here is
// reported with its number.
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

// FreeXL writes dates as "2023-03-01", "2023-03-01 07:05:09" or "07:05:09".
std::string DateText(const FreeXL_CellValue& cell) {
  // The defaults stay for fields sscanf does not read: a time-only "07:05:09" becomes 1899-12-30
  // 07:05:09, and a date "2023-03-01" keeps 00:00:00.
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

SheetValues ReadXls(const std::string& path, const std::string& fileName) {
  const BiffFacts facts = ScanBiff(path, fileName);
  if (!facts.hasWorksheet) throw WorkbookWithoutSheets(fileName);
  if (facts.firstFormula)
    throw FormulasInXls(fileName, facts.firstFormula->row + 1, facts.firstFormula->col + 1);

  FreeXlHandle handle;
  const int opened = freexl_open(path.c_str(), handle.Out());
  if (opened != FREEXL_OK) throw OpenError(opened, fileName);
  // The sheet chosen is the scan's first worksheet, not whichever sheet FreeXL would take as
  // active.
  int result = freexl_select_active_worksheet(handle.Get(), facts.firstWorksheet);
  unsigned int rows = 0;
  unsigned short cols = 0;
  if (result == FREEXL_OK) result = freexl_worksheet_dimensions(handle.Get(), &rows, &cols);
  if (result != FREEXL_OK) throw OpenError(result, fileName);

  ValueCollector values(fileName);
  for (unsigned int r = 0; r < rows; ++r) {
    for (unsigned int c = 0; c < cols; ++c) {
      FreeXL_CellValue cell;
      const int got = freexl_get_cell_value(handle.Get(), r, static_cast<unsigned short>(c), &cell);
      if (got != FREEXL_OK) throw OpenError(got, fileName);
      const int row = static_cast<int>(r);
      const int col = static_cast<int>(c);
      switch (cell.type) {
        case FREEXL_CELL_INT:
          values.Number(row, col, cell.value.int_value);
          break;
        case FREEXL_CELL_DOUBLE:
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
  // Truth values and errors come only from the scan, after all grid cells, so one at an address
  // the grid also filled is given to the collector second.
  for (const BiffFacts::BoolErr& b : facts.boolErrs) {
    if (b.isError) {
      values.Text(b.row, b.col, CellKind::kError, BiffErrorText(b.value));
    } else {
      values.Boolean(b.row, b.col, b.value != 0);
    }
  }
  return values.Build();
}

}  // namespace hydro
