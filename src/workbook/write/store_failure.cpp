/*
 * Turns system error numbers into short Russian texts for store failures, giving related numbers
 * (EACCES and EPERM, ENOSPC and EDQUOT, EBUSY and ETXTBSY) the same text.
 */
#include "workbook/write/store_failure.h"

#include <cerrno>
#include <cstring>

namespace hydro {

std::string SystemErrorText(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "нет прав на запись";
    case ENOSPC:
    case EDQUOT:
      return "недостаточно места на диске";
    case EROFS:
      return "диск доступен только для чтения";
    case ENAMETOOLONG:
      return "слишком длинное имя файла";
    case EISDIR:
      return "под этим именем уже есть папка";
    case EBUSY:
    case ETXTBSY:
      return "файл занят";
    case ENOENT:
      return "папка не существует";
    case ENOTDIR:
      return "путь к файлу проходит через то, что не является папкой";
    case EIO:
      return "ошибка ввода-вывода";
    case ENOMEM:
      return "недостаточно памяти";
    default:
      // Any other number keeps its value and the system's own description from strerror.
      return "системная ошибка " + std::to_string(error) + " (" + std::strerror(error) + ")";
  }
}

}  // namespace hydro
