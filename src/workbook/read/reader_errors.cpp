/*
 * Builds the user-facing EWorkbookError for each way a workbook read can fail, each message in
 * Russian and naming the file through Quoted. Cells are named through CellName from zero-based row
 * and column, and the sheet limits in the texts come from the constants in workbook_limits.h, so
 * the messages follow those constants. Any text taken from the file itself passes through
 * Shortened before it enters a message.
 */
#include "workbook/read/reader_errors.h"

#include <cerrno>
#include <cstring>

#include "workbook/cell_address.h"
#include "workbook/workbook_limits.h"

namespace hydro {
namespace {

// Wraps a file name in guillemets, the quoting every message here uses for the workbook.
std::string Quoted(const std::string& file) {
  return "«" + file + "»";
}

// A text from the file, cut to a length that fits a message.
std::string Shortened(std::string_view text) {
  // The cap is 40 bytes, not characters; a cut that lands inside a UTF-8 sequence steps back while
  // text[cut] is a continuation byte (10xxxxxx), so the kept bytes end on a whole character.
  // Example: after one ASCII letter, each Cyrillic letter takes two bytes, so byte 40 is the
  // second byte of a letter and the cut moves to 39.
  constexpr std::size_t kShown = 40;
  std::size_t cut = text.size();
  if (cut > kShown) {
    cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  }
  std::string shown(text.substr(0, cut));
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';  // no NUL or line break in a message
  // The ellipsis marks only a text that was cut; a text of 40 bytes or fewer comes back whole.
  return cut < text.size() ? shown + "…" : shown;
}

}  // namespace

EWorkbookError WorkbookNotFound(const std::string& file) {
  return EWorkbookError("Файл " + Quoted(file) + " не найден");
}

EWorkbookError WorkbookUnreadable(const std::string& file, int error) {
  std::string why;
  // A few errno values get a plain reason; any other is shown by its number with the C library's
  // strerror text.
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
  // An empty detail leaves the message without the parenthesis.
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

// The area named at the end runs from A1 to the cell at (kMaxSheetRows - 1, kMaxSheetCols - 1),
// since CellName takes zero-based indices.
EWorkbookError SheetTooLarge(const std::string& file, int row, int col) {
  return EWorkbookError(
      "Первый лист книги " + Quoted(file) + " слишком велик для загрузки: в ячейке " +
      CellName(row, col) + " есть значение, а загружается не больше " +
      std::to_string(kMaxSheetRows) + " строк и " + std::to_string(kMaxSheetCols) +
      " столбцов (область A1:" + CellName(kMaxSheetRows - 1, kMaxSheetCols - 1) + ")");
}

EWorkbookError FormulaWithoutValue(const std::string& file, int row, int col) {
  return EWorkbookError("Значение формулы в ячейке " + CellName(row, col) + " книги " +
                        Quoted(file) +
                        " не сохранено в файле или не читается; сохраните книгу в программе "
                        "электронных таблиц заново или замените формулы их значениями");
}

EWorkbookError PackageTooLarge(const std::string& file, const std::string& part,
                               std::uint64_t limit) {
  // An empty part means the limit was passed by the unpacked total of all parts together.
  const std::string what = part.empty() ? "все её части вместе" : "её часть «" + part + "»";
  // limit >> 20 gives whole mebibytes rounded down: a limit of 200 << 20 bytes is shown as 200,
  // and a limit under 1 MiB is shown as 0.
  return EWorkbookError("Книга " + Quoted(file) +
                        " слишком велика для загрузки или повреждена: " + what +
                        " распаковываются больше чем в " + std::to_string(limit >> 20) + " МБ");
}

EWorkbookError UnsupportedCompression(const std::string& file, const std::string& part,
                                      int method) {
  return EWorkbookError("Книга " + Quoted(file) + " не может быть прочитана: её часть «" + part +
                        "» сжата неизвестным способом (метод " + std::to_string(method) +
                        "); сохраните книгу заново в программе электронных таблиц");
}

EWorkbookError MissingPart(const std::string& file, const std::string& part) {
  return EWorkbookError("Книга " + Quoted(file) + " повреждена: в ней нет части «" + part +
                        "», без которой первый лист не прочитать");
}

// The target comes from inside the package, so it is shortened before it enters the message.
EWorkbookError PartOutsidePackage(const std::string& file, const std::string& target) {
  return EWorkbookError("Книга " + Quoted(file) + " повреждена: ссылка на первый лист («" +
                        Shortened(target) + "») ведёт за пределы книги");
}

EWorkbookError TooManyCells(const std::string& file) {
  return EWorkbookError("Первый лист книги " + Quoted(file) +
                        " слишком велик для загрузки или повреждён: в нём больше " +
                        std::to_string(kMaxSheetCells) + " ячеек (" +
                        std::to_string(kMaxSheetRows) + " строк по " +
                        std::to_string(kMaxSheetCols) + " столбцов)");
}

EWorkbookError CellGivenTwice(const std::string& file, int row, int col) {
  return EWorkbookError("Книга " + Quoted(file) + " повреждена: значение ячейки " +
                        CellName(row, col) + " записано в ней больше одного раза");
}

// The number's text comes from the file and may be long or hold control characters; Shortened caps
// its length and blanks those characters.
EWorkbookError BadNumberCell(const std::string& file, int row, int col, std::string_view text) {
  return EWorkbookError("В ячейке " + CellName(row, col) + " книги " + Quoted(file) +
                        " записано как число значение «" + Shortened(text) +
                        "», которое не является конечным числом; книга повреждена или "
                        "записана программой с ошибкой");
}

}  // namespace hydro
