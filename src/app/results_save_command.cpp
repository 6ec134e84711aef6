#include "app/results_save_command.h"

#include <functional>
#include <optional>

#include "app/box_text.h"
#include "workbook/write/results_save.h"
#include "workbook/write/station_book.h"
#include "workbook/write/store_failure.h"

namespace hydro {
namespace {

// The question, then the file dialog; nothing when the user declines either.
std::optional<FileChoice> AskForName(Dialogs& dialogs) {
  if (!dialogs.Confirm(kSaveQuestion)) return std::nullopt;
  return dialogs.ChooseFile(FileDialog::SDlg);
}

// Fills a new book and stores it, through the control when there is one (then
// perhaps on another thread, reading the tables only), and tells the outcome.
// An error of the filling stops the command.
void FillStoreAndTell(Dialogs& dialogs, const std::string& fileName, StoreControl* control,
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
  if (control) {
    control->Run(store);
  } else {
    store();
  }
  if (result.ok) {
    dialogs.Information(kSaved);
  } else {
    dialogs.Information(kNotSaved, BoxText(result.reason));
  }
}

}  // namespace

void SaveForwardResults(Dialogs& dialogs, const std::string& caption, const TextTable& SG_1,
                        const Owner& owner, int unitCount, StoreControl* control,
                        const Station* station) {
  const std::optional<FileChoice> choice = AskForName(dialogs);
  if (!choice) return;
  FillStoreAndTell(dialogs, choice->fileName, control, [&] {
    WorkbookWriter book = ForwardResultsBook(caption, SG_1, owner, unitCount, control);
    if (station) AddStationSheets(book, *station);
    return book;
  });
}

void SaveDistribution(Dialogs& dialogs, const std::string& powerText, const TextTable& SG_3,
                      StoreControl* control) {
  const std::optional<FileChoice> choice = AskForName(dialogs);
  if (!choice) return;
  FillStoreAndTell(dialogs, choice->fileName, control,
                   [&] { return DistributionBook(powerText, SG_3, control); });
}

}  // namespace hydro
