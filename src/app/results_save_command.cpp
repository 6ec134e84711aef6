#include "app/results_save_command.h"

#include <optional>

#include "app/box_text.h"
#include "workbook/results_save.h"

namespace hydro {
namespace {

// The question, then the file dialog; nothing when the user declines either.
std::optional<FileChoice> AskForName(Dialogs& dialogs) {
  if (!dialogs.Confirm(kSaveQuestion)) return std::nullopt;
  return dialogs.ChooseFile(FileDialog::SDlg);
}

void StoreAndTell(Dialogs& dialogs, WorkbookWriter& book, const std::string& fileName) {
  const StoreResult result = book.Store(fileName);
  if (result.ok) {
    dialogs.Information(kSaved);
  } else {
    dialogs.Information(kNotSaved, BoxText(result.reason));
  }
}

}  // namespace

void SaveForwardResults(Dialogs& dialogs, const std::string& caption, const TextTable& SG_1,
                        const Owner& owner, int unitCount) {
  const std::optional<FileChoice> choice = AskForName(dialogs);
  if (!choice) return;
  WorkbookWriter book = ForwardResultsBook(caption, SG_1, owner, unitCount);
  StoreAndTell(dialogs, book, choice->fileName);
}

void SaveDistribution(Dialogs& dialogs, const std::string& powerText, const TextTable& SG_3) {
  const std::optional<FileChoice> choice = AskForName(dialogs);
  if (!choice) return;
  WorkbookWriter book = DistributionBook(powerText, SG_3);
  StoreAndTell(dialogs, book, choice->fileName);
}

}  // namespace hydro
