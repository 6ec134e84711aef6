/*
 * Gives each file dialog its title, its filter and whether it saves or opens. Each filter is a run
 * of "text|patterns" pairs, and FileChoice::filterIndex counts these entries from 1. The three
 * picture dialogs share one title and one filter, taken from the return after the switch.
 */
#include "app/dialogs.h"

namespace hydro {
namespace {

constexpr const char* kWorkbookFilter =
    "Книга EXCEL (*.xlsx)|*.xlsx|Книга EXCEL 97-2003 (*.xls)|*.xls";
// A name typed without an extension gets the chosen entry's (PictureExtension):
// PNG for "All", whose patterns list it first.
constexpr const char* kPictureFilter =
    "All (*.png;*.jpg;*.jpeg;*.bmp)|*.png;*.jpg;*.jpeg;*.bmp|JPEG Image File (*.jpg)|*.jpg|"
    "JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|PNG Image File (*.png)|*.png";
constexpr const char* kStationSaveFilter = "Файл станции (*.xlsx)|*.xlsx";
// The first entry joins all three station formats, so the dialog shows any of them until the user
// narrows it to one format.
constexpr const char* kStationOpenFilter =
    "Файл станции (*.xlsx;*.xls;*.ods)|*.xlsx;*.xls;*.ods|Книга EXCEL (*.xlsx)|*.xlsx|"
    "Книга EXCEL 97-2003 (*.xls)|*.xls|Таблица OpenDocument (*.ods)|*.ods";
// Day profiles and logs also open as .csv, so their first entry lists the workbook formats with
// csv and their second entry offers csv alone.
constexpr const char* kDayOpenFilter =
    "Суточный график (*.xlsx;*.xls;*.ods;*.csv)|*.xlsx;*.xls;*.ods;*.csv|"
    "Текст с разделителями (*.csv)|*.csv";
constexpr const char* kLogOpenFilter =
    "Журнал работы (*.xlsx;*.xls;*.ods;*.csv)|*.xlsx;*.xls;*.ods;*.csv|"
    "Текст с разделителями (*.csv)|*.csv";
constexpr const char* kPictureTitle = "Сохранить график / Сохранить как ...";

}  // namespace

FileDialogSettings SettingsOf(FileDialog dialog) {
  switch (dialog) {
    case FileDialog::SDlg:
      return {"Сохранить / Сохранить как ...", kWorkbookFilter, true};
    case FileDialog::ODlg:
      return {"Открыть", kWorkbookFilter, false};
    case FileDialog::SSDlg:
      return {"Сохранить станцию", kStationSaveFilter, true};
    case FileDialog::OSDlg:
      return {"Открыть станцию", kStationOpenFilter, false};
    case FileDialog::ODDlg:
      return {"Загрузить суточный график", kDayOpenFilter, false};
    case FileDialog::SRDlg:
      return {"Сохранить отчёт", "Отчёт PDF (*.pdf)|*.pdf", true};
    case FileDialog::OLDlg:
      return {"Открыть журнал работы станции", kLogOpenFilter, false};
    // SPDlg, SD_2 and SD_3 break out of the switch to the shared picture settings below; so would
    // a value outside the enum.
    case FileDialog::SPDlg:
    case FileDialog::SD_2:
    case FileDialog::SD_3:
      break;
  }
  return {kPictureTitle, kPictureFilter, true};
}

}  // namespace hydro
