/*
 * Builds the user-facing messages for failures to read a workbook, each wrapped in an
 * EWorkbookError for the caller to throw. Every message quotes the file name in «» through Quoted.
 * SheetTooLarge and FormulaWithoutValue also name the cell with CellName, and SheetTooLarge states
 * the loadable area from kMaxSheetRows and kMaxSheetCols.
 */
#include "workbook/reader_errors.h"

#include <cerrno>
#include <cstring>

#include "workbook/sheet_values.h"
#include "workbook/workbook_reader.h"

namespace hydro {
namespace {

std::string Quoted(const std::string& file) {
  return "«" + file + "»";
}

}  // namespace

EWorkbookError WorkbookNotFound(const std::string& file) {
  return EWorkbookError("Файл " + Quoted(file) + " не найден");
}

// Permission errors, a folder and lack of memory get their own wording; any other errno is shown
// as its number with the text std::strerror gives.
EWorkbookError WorkbookUnreadable(const std::string& file, int error) {
  std::string why;
  switch (error) {
    case EACCES:
    case EPERM:
      why = "нет прав на чтение";
      break;
    case EISDIR:
      why = "это папка, а не файл";
      break;
    case ENOMEM:
      why = "недостаточно памяти";
      break;
    default:
      why = "системная ошибка " + std::to_string(error) + " (" + std::strerror(error) + ")";
  }
  return EWorkbookError("Не удалось прочитать файл " + Quoted(file) + ": " + why);
}

EWorkbookError NotAWorkbook(const std::string& file) {
  return EWorkbookError("Файл " + Quoted(file) +
                        " не является книгой Excel (.xlsx, .xls) или OpenDocument (.ods)");
}

EWorkbookError DamagedWorkbook(const std::string& file, const std::string& detail) {
  std::string message =
      "Книга " + Quoted(file) + " повреждена или записана не полностью и не может быть прочитана";
  // The detail, such as a reason from ZipPackage, is added in parentheses only when it is not
  // empty.
  if (!detail.empty()) message += " (" + detail + ")";
  return EWorkbookError(message);
}

EWorkbookError EncryptedWorkbook(const std::string& file) {
  return EWorkbookError("Книга " + Quoted(file) +
                        " защищена паролем; сохраните её без пароля и загрузите снова");
}

EWorkbookError WorkbookWithoutSheets(const std::string& file) {
  return EWorkbookError("В книге " + Quoted(file) + " нет ни одного листа");
}

// Names the cell holding a value outside the area and gives the limit as the range from A1 to
// CellName(kMaxSheetRows, kMaxSheetCols).
EWorkbookError SheetTooLarge(const std::string& file, int row, int col) {
  return EWorkbookError("Первый лист книги " + Quoted(file) +
                        " слишком велик для загрузки: в ячейке " + CellName(row, col) +
                        " есть значение, а загружается не больше " + std::to_string(kMaxSheetRows) +
                        " строк и " + std::to_string(kMaxSheetCols) +
                        " столбцов (область A1:" + CellName(kMaxSheetRows, kMaxSheetCols) + ")");
}

EWorkbookError FormulaWithoutValue(const std::string& file, int row, int col) {
  return EWorkbookError("Значение формулы в ячейке " + CellName(row, col) + " книги " +
                        Quoted(file) +
                        " не сохранено в файле или не читается; сохраните книгу в программе "
                        "электронных таблиц заново или замените формулы их значениями");
}

}  // namespace hydro
