/*
 * Asks first, then loads a chosen workbook into SG_1 under a busy cursor; returns false before any
 * reading when the user declines or chooses no file.
 */
#include "app/characteristics_load_command.h"

#include <optional>

#include "workbook/read/characteristics_load.h"

namespace hydro {

bool LoadCharacteristics(Dialogs& dialogs, TextTable& SG_1) {
  if (!dialogs.Confirm(kLoadQuestion)) return false;
  const std::optional<FileChoice> choice = dialogs.ChooseFile(FileDialog::ODlg);
  if (!choice || choice->fileName.empty()) return false;

  BusyCursor busy(dialogs);
  LoadCharacteristicsFile(choice->fileName, SG_1);
  return true;
}

}  // namespace hydro
