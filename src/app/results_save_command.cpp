#include "app/results_save_command.h"

#include <functional>
#include <optional>

#include "app/box_text.h"
#include "app/save_names.h"
#include "workbook/workbook_limits.h"
#include "workbook/write/results_save.h"
#include "workbook/write/station_book.h"
#include "workbook/write/store_failure.h"

namespace hydro {
namespace {

// The question, the file dialog, and the question before a file is replaced;
// the name to write, or nothing when the user declines any of them.
std::optional<std::string> AskForName(Dialogs& dialogs) {
  if (!dialogs.Confirm(kSaveQuestion)) return std::nullopt;
  return ChooseSaveName(dialogs, FileDialog::SDlg);
}

// Fills a new book and stores it, through the control when there is one (then
// perhaps on another thread, reading the tables only), and tells the outcome.
// An error of the filling stops the command.
SaveOutcome FillStoreAndTell(Dialogs& dialogs, const std::string& fileName, StoreControl* control,
                             const std::function<WorkbookWriter()>& fill) {
  StoreResult result;
  const auto store = [&] {
    try {
      WorkbookWriter book = fill();
      result = book.Store(fileName, control);
    } catch (const StoreCancelled&) {
      result = {false, CancelledStoreText(fileName), true};
    }
  };
  RunStore(control, store);
  return TellStore(dialogs, result) ? SaveOutcome::Saved : SaveOutcome::NotSaved;
}

}  // namespace

std::optional<std::string> ResultsTooLarge(const std::string& fileName, const ResultsExtent& extent,
                                           int step) {
  const bool xls = IsXlsName(fileName);
  const long long maxRows = xls ? kXlsSheetRows : kXlsxSheetRows;
  const int maxCols = xls ? kXlsSheetCols : kXlsxSheetCols;
  if (extent.rows <= maxRows && extent.cols <= maxCols) return std::nullopt;
  std::string text = "Результаты займут строк — " + std::to_string(extent.rows) + ", столбцов — " +
                     std::to_string(extent.cols) + ", а лист формата " + (xls ? ".xls" : ".xlsx") +
                     " вмещает не более " + std::to_string(maxRows) + " строк и " +
                     std::to_string(maxCols) + " столбцов.";
  const bool fitsXlsx = extent.rows <= kXlsxSheetRows && extent.cols <= kXlsxSheetCols;
  if (xls && fitsXlsx) {
    text += " Сохраните книгу в формате .xlsx (тип файла «Книга EXCEL (*.xlsx)»).";
    return text;
  }
  const long long otherRows = extent.rows - extent.levelRows;
  // The levels of each stage shrink in proportion to the step; each stage
  // may round up by one.
  const long long room = kXlsxSheetRows - otherRows - extent.stages;
  if (extent.rows > kXlsxSheetRows && room > 0 && extent.levelRows > 0) {
    const long long least = (extent.levelRows * step + room - 1) / room;
    text += std::string(" Уровней мощности этапов слишком много: увеличьте «Дискретность ") +
            "шага» (сейчас " + std::to_string(step) + ") примерно до " + std::to_string(least) +
            " или больше, нажмите «Вычислить» и сохраните в формате .xlsx.";
  } else if (extent.cols > kXlsxSheetCols || (xls && extent.cols > kXlsSheetCols)) {
    text += " Уменьшите число точек замера.";
  } else {
    text += " Уменьшите число агрегатов или увеличьте «Дискретность шага».";
  }
  return text;
}

SaveOutcome SaveForwardResults(Dialogs& dialogs, const std::string& caption, const TextTable& SG_1,
                               const Owner& owner, int unitCount, int step, StoreControl* control,
                               const Station* station) {
  const std::optional<std::string> name = AskForName(dialogs);
  if (!name) return SaveOutcome::Declined;
  if (const auto tooLarge =
          ResultsTooLarge(*name, ForwardResultsExtent(SG_1, owner, unitCount), step)) {
    dialogs.Information(kNotSaved, BoxText(*tooLarge));
    return SaveOutcome::NotSaved;
  }
  return FillStoreAndTell(dialogs, *name, control, [&] {
    WorkbookWriter book = ForwardResultsBook(caption, SG_1, owner, unitCount, control);
    if (station) AddStationSheets(book, *station);
    return book;
  });
}

SaveOutcome SaveDistribution(Dialogs& dialogs, const std::string& powerText, const TextTable& SG_3,
                             StoreControl* control) {
  const std::optional<std::string> name = AskForName(dialogs);
  if (!name) return SaveOutcome::Declined;
  return FillStoreAndTell(dialogs, *name, control,
                          [&] { return DistributionBook(powerText, SG_3, control); });
}

}  // namespace hydro
