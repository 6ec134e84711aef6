/*
 * Collects cells into named sheets and stores them as .xls or .xlsx. Store picks the format from
 * the name's ending, finishes each sheet and checks it against the format's limits, and writes the
 * content into a ReplacingFile's temporary file. The file replaces the target only after a last
 * chance to cancel. Cancels, StoreFailure, bad_alloc and other std::exception errors become a
 * StoreResult with a text for the user instead of propagating. The Format table ties each ending
 * to its sheet limits and writer function.
 */
#include "workbook/write/workbook_writer.h"

#include <filesystem>
#include <new>

#include "workbook/cell_address.h"
#include "workbook/workbook_limits.h"
#include "workbook/write/biff8_writer.h"
#include "workbook/write/replacing_file.h"
#include "workbook/write/store_failure.h"
#include "workbook/write/xlsx_writer.h"

namespace hydro {
namespace {

struct Format {
  const char* name;
  int maxRows;
  int maxCols;
  // Receives the sheets, the path to write to and the control; the .xls writer ignores the
  // control.
  void (*write)(const std::vector<NamedSheetCells>&, const std::string&, StoreControl*);
};

// An .xls sheet is small enough to be written without reports.
void WriteXlsUnreported(const std::vector<NamedSheetCells>& sheets, const std::string& path,
                        StoreControl*) {
  WriteXls(sheets, path);
}

constexpr Format kXls{".xls", kXlsSheetRows, kXlsSheetCols, WriteXlsUnreported};
constexpr Format kXlsx{".xlsx", kXlsxSheetRows, kXlsxSheetCols, WriteXlsx};

// Longest cell text, in UTF-16 units, that spreadsheet programs take.
constexpr std::size_t kMaxTextLength = 32767;

// "n строку / строки / строк": the noun in the form Russian gives it after n.
std::string Counted(int n, const char* one, const char* few, const char* many) {
  // The noun form depends on the last two digits: 11–14 take the "many" form, otherwise a last
  // digit of 1 takes "one" and 2–4 take "few". So 21 gives "21 строку", 12 gives "12 строк" and 23
  // gives "23 строки".
  const int tens = n % 100;
  const int units = n % 10;
  const char* noun = (tens >= 11 && tens <= 14)   ? many
                     : units == 1                 ? one
                     : (units >= 2 && units <= 4) ? few
                                                  : many;
  return std::to_string(n) + " " + noun;
}

void CheckFits(const NamedSheetCells& sheet, const Format& format, bool named) {
  const SheetCells& cells = sheet.cells;
  // The sheet's name is added only when the book has more than one sheet.
  const std::string where = named ? "лист «" + sheet.name + "»: " : std::string();
  if (cells.RowCount() > format.maxRows || cells.ColCount() > format.maxCols) {
    throw StoreFailure(where + std::string("лист формата ") + format.name + " вмещает не более " +
                       std::to_string(format.maxRows) + " строк и " +
                       std::to_string(format.maxCols) + " столбцов, а данные занимают " +
                       Counted(cells.RowCount(), "строку", "строки", "строк") + " и " +
                       Counted(cells.ColCount(), "столбец", "столбца", "столбцов"));
  }
  for (std::size_t i = 0; i < cells.Size(); ++i) {
    const SheetCell c = cells.At(i);
    // Only text cells are measured, in UTF-16 units; number cells are never refused for length.
    if (!c.isNumber && Utf16Length(c.text) > kMaxTextLength) {
      throw StoreFailure(where + "текст ячейки " + CellName(c.row, c.col) + " (в строке " +
                         std::to_string(c.row + 1) + ", столбце " + std::to_string(c.col + 1) +
                         ") длиннее " + std::to_string(kMaxTextLength) + " знаков");
    }
  }
}

}  // namespace

std::string CancelledStoreText(const std::string& fileName) {
  std::error_code error;
  // If exists reports an error, existed is false, so the text then says the file was not created.
  const bool existed = std::filesystem::exists(fileName, error);
  return "Сохранение прервано пользователем: файл «" + fileName + "» " +
         (existed ? "остался прежним." : "не создан.");
}

bool IsXlsName(std::string_view fileName) {
  if (fileName.size() < 4) return false;
  const std::string_view end = fileName.substr(fileName.size() - 4);
  // OR with 0x20 lowercases ASCII letters, so ".XLS" matches too; any other ending, ".xlsx"
  // included, selects .xlsx in Store.
  return end[0] == '.' && (end[1] | 0x20) == 'x' && (end[2] | 0x20) == 'l' &&
         (end[3] | 0x20) == 's';
}

// A book always starts with one sheet named kSheetName, so sheet 0 exists before any AddSheet.
WorkbookWriter::WorkbookWriter() : sheets_(1) {
  sheets_[0].name = kSheetName;
}

int WorkbookWriter::AddSheet(std::string name) {
  sheets_.push_back({std::move(name), {}});
  // Returns the new sheet's index, which the Put calls that fill it need.
  return static_cast<int>(sheets_.size()) - 1;
}

StoreResult WorkbookWriter::Store(const std::string& fileName, StoreControl* control) {
  try {
    const Format& format = IsXlsName(fileName) ? kXls : kXlsx;
    for (NamedSheetCells& sheet : sheets_) {
      // Each sheet is finished before CheckFits reads its extent and cells.
      sheet.cells.Finish();
      CheckFits(sheet, format, sheets_.size() > 1);
    }
    // The temporary file is created only after every sheet fits, so an oversized book fails
    // without touching the folder.
    ReplacingFile file(fileName);
    // A non-empty contentPathForTest_ receives the content instead; the temporary file is then
    // committed empty.
    format.write(sheets_, contentPathForTest_.empty() ? file.TempPath() : contentPathForTest_,
                 control);
    // The last moment to stop: the old file is still there, the new one aside.
    if (control && !control->Continue(StoreStep::Packing, 0, 0)) throw StoreCancelled();
    file.Commit();
    return {true, {}};
  } catch (const StoreCancelled&) {
    // The ReplacingFile's destructor has already removed the temporary file here, so the old
    // target stays as it was.
    return {false, CancelledStoreText(fileName), true};
  } catch (const StoreFailure& e) {
    return {false, "Не удалось сохранить файл «" + fileName + "»: " + e.what() + "."};
  } catch (const std::bad_alloc&) {
    return {false, "Не удалось сохранить файл «" + fileName + "»: недостаточно памяти."};
  } catch (const std::exception& e) {
    return {false, "Не удалось сохранить файл «" + fileName + "»: " + e.what() + "."};
  }
}

}  // namespace hydro
