#include "app/save_names.h"

#include <filesystem>

#include "workbook/write/workbook_writer.h"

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
  return typed + (filterIndex == 2 ? ".xls" : ".xlsx");
}

std::string ReplaceQuestion(const std::vector<std::string>& existing) {
  if (existing.size() == 1) return "Файл «" + existing.front() + "» уже существует. Заменить его?";
  std::string names;
  for (const std::string& name : existing) names += (names.empty() ? "«" : ", «") + name + "»";
  return "Файлы " + names + " уже существуют. Заменить их?";
}

bool MayReplace(Dialogs& dialogs, const std::vector<std::string>& names) {
  std::vector<std::string> existing;
  for (const std::string& name : names) {
    std::error_code error;
    if (std::filesystem::exists(name, error)) existing.push_back(name);
  }
  return existing.empty() || dialogs.Confirm(ReplaceQuestion(existing));
}

}  // namespace hydro
