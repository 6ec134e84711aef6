#include "workbook/write/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

#include "workbook/regular_file.h"
#include "workbook/write/store_failure.h"

namespace hydro {
namespace {

// More links than this in a row is a loop, as the system counts it.
constexpr int kMaxLinks = 40;

// A hidden name beside the target, kept short enough for any file system.
std::string TempName(const std::filesystem::path& target, std::mt19937& random) {
  std::string base = target.filename().string();
  std::size_t keep = std::min<std::size_t>(base.size(), 200);
  while (keep > 0 && keep < base.size() && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80)
    --keep;  // never cut a UTF-8 sequence
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = "." + base.substr(0, keep) + ".";
  for (int i = 0; i < 8; ++i) name += kChars[random() % (sizeof kChars - 1)];
  return (target.parent_path() / name).string();
}

// The name with its symbolic links followed, also to a file not made yet.
std::filesystem::path FollowLinks(std::filesystem::path path) {
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) return path;
    const std::filesystem::path next = std::filesystem::read_symlink(path, error);
    if (error) throw StoreFailure(SystemErrorText(error.value()));
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  throw StoreFailure("слишком много символических ссылок подряд (или они замкнуты в кольцо)");
}

std::string FolderOf(const std::filesystem::path& path) {
  return path.parent_path().empty() ? "." : path.parent_path().string();
}

// Refuses what an existing target may not be: anything but a regular file,
// and a file the user may not write (a read-only file is refused even where
// the system would let its owner or root replace it).
void CheckReplaceable(const std::string& target) {
  struct stat info;
  if (::stat(target.c_str(), &info) != 0) {
    if (errno == ENOENT) return;  // a new file
    throw StoreFailure(SystemErrorText(errno));
  }
  if (S_ISDIR(info.st_mode)) throw StoreFailure(SystemErrorText(EISDIR));
  if (!S_ISREG(info.st_mode))
    throw StoreFailure(std::string("под этим именем ") + FileTypeText(TypeOfMode(info.st_mode)) +
                       ", а сохранить можно только в обычный файл");
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0)
    throw StoreFailure("файл защищён от записи (только для чтения)");
}

}  // namespace

std::string WriteFailureText(int error, const std::string& folderOf, const std::string& library) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EIO:
    case EROFS:
    case EACCES:
    case EPERM:
      return SystemErrorText(error);
    default:
      break;
  }
  struct statvfs disk;
  if (::statvfs(FolderOf(folderOf).c_str(), &disk) == 0 && disk.f_bavail == 0)
    return SystemErrorText(ENOSPC);
  return library;
}

ReplacingFile::ReplacingFile(const std::string& name) {
  if (std::filesystem::path(name).filename().empty()) throw StoreFailure("не указано имя файла");
  const std::filesystem::path path = FollowLinks(name);
  target_ = path.string();
  CheckReplaceable(target_);
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_ = TempName(path, random);
    const int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return;
    }
    if (errno == EEXIST) continue;
    const int error = errno;
    temp_.clear();
    const std::string folder = FolderOf(path);
    if (error == ENOENT) throw StoreFailure("папка «" + folder + "» не существует");
    if (error == EACCES || error == EPERM)
      throw StoreFailure("нет прав на запись в папку «" + folder + "»");
    throw StoreFailure(SystemErrorText(error));
  }
  temp_.clear();
  throw StoreFailure("не удалось создать временный файл рядом с ним");
}

ReplacingFile::~ReplacingFile() {
  if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
}

void ReplacingFile::Commit() {
  const int fd = ::open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    throw StoreFailure(SystemErrorText(error));
  }
  ::close(fd);
  CheckReplaceable(target_);  // it may have changed while the content was written
  struct stat old;
  if (::stat(target_.c_str(), &old) == 0) {
    if (::chown(temp_.c_str(), old.st_uid, old.st_gid) != 0) {
      // Only root may give a file away; the user's own new file is theirs.
    }
    ::chmod(temp_.c_str(), old.st_mode & 07777);
  }
  if (::rename(temp_.c_str(), target_.c_str()) != 0) throw StoreFailure(SystemErrorText(errno));
  committed_ = true;
}

}  // namespace hydro
