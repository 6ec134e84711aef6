/*
 * Answers each window dialog without a user: confirmations always succeed, shown messages and
 * error reports are stored in order, and a file dialog returns the choice set for it.
 */
#include "batch_dialogs.h"

namespace hydro::batch {

bool BatchDialogs::Confirm(const std::string&) {
  return true;
}

void BatchDialogs::Information(const std::string& text, const std::string& detail) {
  informations.push_back({text, detail});
}

void BatchDialogs::ErrorReport(const std::string& text, const std::string& detail) {
  errorReports.push_back({text, detail});
}

std::optional<FileChoice> BatchDialogs::ChooseFile(FileDialog dialog) {
  const auto it = files_.find(dialog);
  if (it == files_.end()) return std::nullopt;
  return it->second;
}

}  // namespace hydro::batch
