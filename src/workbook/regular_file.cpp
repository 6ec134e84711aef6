/*
 * Tells what a path names by opening it read-only without blocking and asking fstat for its mode,
 * and turns a type into words for messages.
 */
#include "workbook/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace hydro {

FileType TypeOfMode(unsigned mode) {
  if (S_ISREG(mode)) return FileType::kRegular;
  if (S_ISDIR(mode)) return FileType::kFolder;
  if (S_ISFIFO(mode)) return FileType::kPipe;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileType::kDevice;
  if (S_ISSOCK(mode)) return FileType::kSocket;
  return FileType::kOther;
}

FileType TypeOfFile(const std::string& fileName, int* error) {
  // O_NONBLOCK keeps open from waiting on a pipe with no writer, O_NOCTTY keeps a terminal from
  // becoming the controlling one, and O_CLOEXEC keeps the descriptor from child processes.
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int e = errno;
    if (error) *error = e;
    if (e == ENOENT || e == ENOTDIR) return FileType::kMissing;
    // A folder may refuse to be opened at all; tell it by its type.
    struct stat info;
    if (::stat(fileName.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return FileType::kFolder;
    return FileType::kOther;
  }
  struct stat info;
  const bool known = ::fstat(fd, &info) == 0;
  // errno is taken before close can change it.
  if (!known && error) *error = errno;
  ::close(fd);
  if (!known) return FileType::kOther;
  // Cleared on success, so the caller sees 0 unless open or fstat failed.
  if (error) *error = 0;
  return TypeOfMode(info.st_mode);
}

const char* FileTypeText(FileType type) {
  switch (type) {
    case FileType::kFolder:
      return "папка";
    case FileType::kPipe:
      return "именованный канал";
    case FileType::kDevice:
      return "устройство";
    case FileType::kSocket:
      return "сокет";
    case FileType::kMissing:
    case FileType::kRegular:
    case FileType::kOther:
      break;
  }
  // Missing, regular and other types share the generic words.
  return "не обычный файл";
}

}  // namespace hydro
