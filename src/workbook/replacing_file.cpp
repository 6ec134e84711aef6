/*
 * Writes a file by way of a hidden sibling file. The constructor reserves a fresh name in the
 * target's folder by creating an empty file exclusively. The writer then fills TempPath(), and
 * Commit() flushes that file to disk and renames it over the target. Until Commit() succeeds, the
 * destructor deletes the temporary file, so an abandoned or failed store leaves any existing
 * target untouched. Every error is thrown as StoreFailure.
 */
#include "workbook/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

#include "workbook/store_failure.h"

namespace hydro {
namespace {

// A hidden name beside the target, kept short enough for any file system.
std::string TempName(const std::filesystem::path& target, std::mt19937& random) {
  std::string base = target.filename().string();
  // At most 200 bytes of the target's name are kept, which leaves room for the leading dot and for
  // the dot and eight random characters added after it.
  std::size_t keep = std::min<std::size_t>(base.size(), 200);
  while (keep > 0 && keep < base.size() && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80)
    --keep;  // never cut a UTF-8 sequence
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = "." + base.substr(0, keep) + ".";
  for (int i = 0; i < 8; ++i) name += kChars[random() % (sizeof kChars - 1)];
  return (target.parent_path() / name).string();
}

}  // namespace

ReplacingFile::ReplacingFile(std::string target) : target_(std::move(target)) {
  const std::filesystem::path path(target_);
  if (path.filename().empty()) throw StoreFailure("не указано имя файла");
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_ = TempName(path, random);
    // O_EXCL makes the creation fail when the name already exists, so the file is always a new
    // one. On EEXIST a new name is drawn, for up to 100 attempts.
    const int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return;
    }
    if (errno == EEXIST) continue;
    const int error = errno;
    // The name is cleared so that the destructor does not unlink a file this object never created.
    temp_.clear();
    const std::string folder = path.parent_path().empty() ? "." : path.parent_path().string();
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
  struct stat old;
  if (::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode))
    ::chmod(temp_.c_str(), old.st_mode & 07777);
  if (::rename(temp_.c_str(), target_.c_str()) != 0) throw StoreFailure(SystemErrorText(errno));
  committed_ = true;
}

}  // namespace hydro
