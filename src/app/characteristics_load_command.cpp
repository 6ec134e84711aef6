#include "app/characteristics_load_command.h"

#include <optional>

#include "workbook/read/characteristics_load.h"

namespace hydro {
namespace {

class BusyCursor {
 public:
  explicit BusyCursor(Dialogs& dialogs) : dialogs_(dialogs) { dialogs_.SetBusyCursor(true); }
  ~BusyCursor() { dialogs_.SetBusyCursor(false); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  Dialogs& dialogs_;
};

}  // namespace

void LoadCharacteristics(Dialogs& dialogs, TextTable& SG_1) {
  if (!dialogs.Confirm(kLoadQuestion)) return;
  const std::optional<FileChoice> choice = dialogs.ChooseFile(FileDialog::ODlg);
  if (!choice || choice->fileName.empty()) return;

  BusyCursor busy(dialogs);
  LoadCharacteristicsFile(choice->fileName, SG_1);
}

}  // namespace hydro
