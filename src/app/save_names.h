#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialogs.h"
#include "workbook/write/workbook_writer.h"

namespace hydro {

// The one way the windows save a file. ChooseSaveNames asks where (the file
// dialog), adds the chosen filter entry's extension to a name typed without
// one and asks before an existing file is replaced; the writers then write
// beside the file and rename over it (ReplacingFile, QSaveFile), so that a
// failed save leaves the old file whole and the command may be tried again;
// TellStore says how a workbook's store ended.

inline constexpr const char* kSaved = "Ваши результаты успешно сохранены!";
inline constexpr const char* kNotSaved = "Ваши результаты не сохранены!";

// The name a workbook save writes: a name typed without ".xlsx" or ".xls"
// (any letter case) gets the chosen filter entry's, entry 2 ".xls", any other
// ".xlsx".
std::string WorkbookFileName(const std::string& typed, int filterIndex);

// "Файл «…» уже существует. Заменить его?"
std::string ReplaceQuestion(const std::vector<std::string>& existing);

// Before a save writes `names`: when some of them exist already, asks the
// question above ("Confirm", Yes and No); true when none exists or the answer
// is Yes.
bool MayReplace(Dialogs& dialogs, const std::vector<std::string>& names);

// Shows the save dialog and gives the names to write, one for each suffix
// (the two charts of "Сохранить график" take "_1" and "_2" before the
// extension): a workbook's name by WorkbookFileName, a picture's by
// ChartImageName. Nothing when the dialog is cancelled, the name is empty or
// the user declines to replace a file.
std::optional<std::vector<std::string>> ChooseSaveNames(
    Dialogs& dialogs, FileDialog dialog, const std::vector<std::string_view>& suffixes = {""});
// The same for a save of one file.
std::optional<std::string> ChooseSaveName(Dialogs& dialogs, FileDialog dialog);

// Tells how a store ended: `saved`, or `notSaved` with the reason below it.
// True when the file was stored.
bool TellStore(Dialogs& dialogs, const StoreResult& result, const char* saved = kSaved,
               const char* notSaved = kNotSaved);

}  // namespace hydro
