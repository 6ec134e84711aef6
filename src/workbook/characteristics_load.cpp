#include "workbook/characteristics_load.h"

#include <optional>

#include "tables/errors.h"
#include "workbook/cell_value.h"
#include "workbook/workbook_reader.h"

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
  const SheetValues values = ReadFirstSheet(choice->fileName);
  // A sheet used only at A1 gives one value, not a table.
  if (values.IsSingleCell())
    throw EWorkbookError("На первом листе книги «" + choice->fileName +
                         "» занята только ячейка A1: это не таблица характеристик");
  for (int i = 1; i <= values.LastRow(); ++i)
    for (int j = 1; j <= values.LastCol(); ++j)
      SG_1.SetCell(j, i - 1, ValueText(values.At(i, j)));
}

}  // namespace hydro
