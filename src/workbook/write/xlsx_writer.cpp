#include "workbook/write/xlsx_writer.h"

#include <locale.h>
#include <xlsxwriter.h>

#include <cerrno>

#include "workbook/temporary_folder.h"
#include "workbook/write/replacing_file.h"
#include "workbook/write/store_failure.h"

namespace hydro {
namespace {

// The library prints numbers with the C library, which follows LC_NUMERIC: the
// file must get a decimal point whatever the user's locale is.
class CNumericLocale {
 public:
  CNumericLocale() : c_(newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0))) {
    if (c_) old_ = uselocale(c_);
  }
  ~CNumericLocale() {
    if (c_) {
      uselocale(old_);
      freelocale(c_);
    }
  }
  CNumericLocale(const CNumericLocale&) = delete;
  CNumericLocale& operator=(const CNumericLocale&) = delete;

 private:
  locale_t c_;
  locale_t old_ = static_cast<locale_t>(0);
};

// Cells written between two reports to the control.
constexpr std::size_t kCellsPerReport = 4096;

// The library's error, with the system's reason where a file operation failed.
[[noreturn]] void Fail(lxw_error error, int systemError, const std::string& path) {
  const std::string library =
      std::string("ошибка записи книги .xlsx (") + lxw_strerror(error) + ")";
  if (error == LXW_ERROR_CREATING_TMPFILE || error == LXW_ERROR_READING_TMPFILE) {
    const std::string problem = TemporaryFolderProblem();
    throw StoreFailure(!problem.empty() ? problem
                                        : WriteFailureText(systemError, TemporaryFolder() + "/.",
                                                           "не удалось записать временный файл "
                                                           "во временной папке «" +
                                                               TemporaryFolder() + "»"));
  }
  throw StoreFailure(WriteFailureText(systemError, path, library));
}

}  // namespace

void WriteXlsx(const std::vector<NamedSheetCells>& sheets, const std::string& path,
               StoreControl* control) {
  const CNumericLocale cLocale;
  // Not the library's constant-memory mode: that writes texts inline in the
  // sheet, which not every reader takes; shared strings are read by all.
  // The library's own temporary files go where ours do, and a missing
  // temporary folder is said plainly before anything is written.
  const std::string problem = TemporaryFolderProblem();
  if (!problem.empty()) throw StoreFailure(problem);
  std::string tmpdir = TemporaryFolder();
  lxw_workbook_options options{};
  options.tmpdir = tmpdir.data();
  lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
  if (!workbook) throw StoreFailure("не удалось начать книгу .xlsx");
  std::int64_t total = 0;
  for (const NamedSheetCells& s : sheets) total += static_cast<std::int64_t>(s.cells.Size());
  std::int64_t written = 0;
  for (const NamedSheetCells& named : sheets) {
    const SheetCells& cells = named.cells;
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, named.name.c_str());
    if (!sheet) {
      workbook_close(workbook);
      throw StoreFailure("не удалось добавить лист «" + named.name + "» в книгу .xlsx");
    }
    for (std::size_t i = 0; i < cells.Size(); ++i, ++written) {
      if (control && written % kCellsPerReport == 0 &&
          !control->Continue(StoreStep::Writing, written, total)) {
        lxw_workbook_free(workbook);  // frees it without writing the file
        throw StoreCancelled();
      }
      const SheetCell c = cells.At(i);
      const auto row = static_cast<lxw_row_t>(c.row);
      const auto col = static_cast<lxw_col_t>(c.col);
      lxw_error error;
      if (c.isNumber) {
        error = worksheet_write_number(sheet, row, col, c.number, nullptr);
      } else {
        // The library wants a terminated string; a cell text is short.
        const std::string text(c.text);
        error = worksheet_write_string(sheet, row, col, text.c_str(), nullptr);
      }
      if (error != LXW_NO_ERROR) {
        workbook_close(workbook);
        Fail(error, 0, path);
      }
    }
  }
  // Packing takes most of the time and cannot be stopped half-way.
  if (control && !control->Continue(StoreStep::Packing, 0, 0)) {
    lxw_workbook_free(workbook);
    throw StoreCancelled();
  }
  errno = 0;
  const lxw_error error = workbook_close(workbook);
  if (error != LXW_NO_ERROR) Fail(error, errno, path);
}

}  // namespace hydro
