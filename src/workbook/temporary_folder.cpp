/*
 * Finds the temporary folder and checks that it exists and is a directory.
 */
#include "workbook/temporary_folder.h"

#include <sys/stat.h>

#include <cstdlib>

namespace hydro {

std::string TemporaryFolder() {
  const char* set = std::getenv("TMPDIR");
  return set && *set ? set : "/tmp";
}

std::string TemporaryFolderProblem() {
  const std::string folder = TemporaryFolder();
  const char* set = std::getenv("TMPDIR");
  // The message mentions TMPDIR only when the folder came from that variable, which points the
  // user at what to change.
  const std::string where = set && *set ? " (её задаёт переменная TMPDIR)" : "";
  struct stat info;
  if (::stat(folder.c_str(), &info) != 0)
    return "временная папка «" + folder + "» не существует" + where;
  if (!S_ISDIR(info.st_mode)) return "временная папка «" + folder + "» — не папка" + where;
  return {};
}

}  // namespace hydro
