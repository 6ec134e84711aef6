/*
 * Builds save names from the file dialog's choice and asks before existing files are replaced.
 * ChooseSaveNames makes one name for each suffix, through ChartImageName for the three picture
 * dialogs or WorkbookFileName otherwise. MayReplace then asks one question covering all the names
 * that exist.
 */
#include "app/save_names.h"

#include <filesystem>

#include "app/box_text.h"
#include "charts/chart_image_export.h"

namespace hydro {
namespace {

bool EndsWithNoCase(const std::string& name, std::string_view end) {
  if (name.size() < end.size()) return false;
  for (std::size_t i = 0; i < end.size(); ++i)
    if ((name[name.size() - end.size() + i] | 0x20) != (end[i] | 0x20)) return false;
  return true;
}

}  // namespace

std::string WorkbookFileName(const std::string& typed, int filterIndex) {
  if (EndsWithNoCase(typed, ".xlsx") || IsXlsName(typed)) return typed;
  // Filter entry 2 gives ".xls" and any other entry ".xlsx", so "plan" with entry 1 becomes
  // "plan.xlsx".
  return typed + (filterIndex == 2 ? ".xls" : ".xlsx");
}

std::string ReplaceQuestion(const std::vector<std::string>& existing) {
  if (existing.size() == 1) return "Файл «" + existing.front() + "» уже существует. Заменить его?";
  std::string names;
  // The first name opens with « and each later one with ", «", so two names read «a», «b».
  for (const std::string& name : existing) names += (names.empty() ? "«" : ", «") + name + "»";
  return "Файлы " + names + " уже существуют. Заменить их?";
}

bool MayReplace(Dialogs& dialogs, const std::vector<std::string>& names) {
  std::vector<std::string> existing;
  for (const std::string& name : names) {
    std::error_code error;
    // An error while checking counts as not existing, so that name is not asked about.
    if (std::filesystem::exists(name, error)) existing.push_back(name);
  }
  return existing.empty() || dialogs.Confirm(ReplaceQuestion(existing));
}

std::optional<std::vector<std::string>> ChooseSaveNames(
    Dialogs& dialogs, FileDialog dialog, const std::vector<std::string_view>& suffixes) {
  const std::optional<FileChoice> choice = dialogs.ChooseFile(dialog);
  if (!choice || choice->fileName.empty()) return std::nullopt;
  const bool picture =
      dialog == FileDialog::SPDlg || dialog == FileDialog::SD_2 || dialog == FileDialog::SD_3;
  std::vector<std::string> names;
  for (const std::string_view suffix : suffixes)
    names.push_back(picture ? ChartImageName(choice->fileName, suffix, choice->filterIndex)
                            : WorkbookFileName(choice->fileName, choice->filterIndex));
  if (!MayReplace(dialogs, names)) return std::nullopt;
  return names;
}

std::optional<std::string> ChooseSaveName(Dialogs& dialogs, FileDialog dialog) {
  std::optional<std::vector<std::string>> names = ChooseSaveNames(dialogs, dialog);
  if (!names) return std::nullopt;
  // The default suffix list has one entry, so there is exactly one name here.
  return std::move(names->front());
}

bool TellStore(Dialogs& dialogs, const StoreResult& result, const char* saved,
               const char* notSaved) {
  if (result.ok) {
    if (saved) dialogs.Information(saved);
  } else {
    dialogs.Information(notSaved, BoxText(result.reason));
  }
  return result.ok;
}

}  // namespace hydro
