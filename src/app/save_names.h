#pragma once

#include <string>
#include <vector>

#include "app/dialogs.h"

namespace hydro {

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

}  // namespace hydro
