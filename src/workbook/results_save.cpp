#include "workbook/results_save.h"

#include <optional>

#include "compute/stage_tables.h"
#include "workbook/workbook_writer.h"

namespace hydro {
namespace {

// The question, then the file dialog; nothing when the user declines either.
std::optional<FileChoice> AskForName(Dialogs& dialogs) {
  if (!dialogs.Confirm(kSaveQuestion)) return std::nullopt;
  return dialogs.ChooseFile(FileDialog::SDlg);
}

// Every cell of the table, counts taken once, grid (c, r) to (top + r, c + 1).
void PutTable(WorkbookWriter& book, const TextTable& table, int top) {
  const int rows = table.RowCount();
  const int cols = table.ColCount();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) book.Put(top + r, c + 1, table.Cell(c, r));
}

void StoreAndTell(Dialogs& dialogs, WorkbookWriter& book, const std::string& fileName,
                  StoreControl* control) {
  StoreResult result;
  if (control) {
    control->Run([&] { result = book.Store(fileName, control); });
  } else {
    result = book.Store(fileName);
  }
  if (result.ok) {
    dialogs.Information(kSaved);
  } else {
    dialogs.Information(kNotSaved, result.reason);
  }
}

}  // namespace

void SaveForwardResults(Dialogs& dialogs, const std::string& caption, const TextTable& SG_1,
                        const Owner& owner, int unitCount, StoreControl* control) {
  const std::optional<FileChoice> choice = AskForName(dialogs);
  if (!choice) return;
  WorkbookWriter book;
  book.Put(1, 2, caption);
  PutTable(book, SG_1, 2);
  int row = SG_1.RowCount() + 3;
  for (int k = 1; k <= unitCount - 1; ++k) {
    book.Put(row, 1, kStageTitle + std::to_string(k + 1));
    const TextTable& stage = RequireStageTable(owner, k);
    PutTable(book, stage, row + 1);
    row += stage.RowCount() + 2;
  }
  StoreAndTell(dialogs, book, choice->fileName, control);
}

void SaveDistribution(Dialogs& dialogs, const std::string& powerText, const TextTable& SG_3,
                      StoreControl* control) {
  const std::optional<FileChoice> choice = AskForName(dialogs);
  if (!choice) return;
  WorkbookWriter book;
  book.Put(1, 1, "Распределяемая мощность:");
  book.Put(1, 2, powerText);
  PutTable(book, SG_3, 3);
  StoreAndTell(dialogs, book, choice->fileName, control);
}

}  // namespace hydro
