// Where a store writes and what it refuses: a symbolic link is saved through,
// what the user may not replace is refused, a failing disk or a missing
// temporary folder is said plainly; a refused or failed store leaves the old
// file byte for byte and no temporary file behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "workbook/fixture_files.h"
#include "workbook/independent_readers.h"
#include "workbook/write/workbook_writer.h"

namespace hydro {
namespace {

using testing::Num;
using testing::ReadFile;
using testing::ScratchDir;
using testing::StoredCells;

// The explicit length of 22 keeps the embedded NUL and the bytes after it, so each byte-for-byte
// comparison also covers content that a C-string copy would cut short.
const std::string kOld("old bytes\0 of the file", 22);

using testing::FilesIn;
using testing::ReadBackByName;

// Writes the number text "7" into the first cell, which every success test reads back as the
// number 7. A non-empty `contentTo` sends the content writes to that path instead, so a write
// failure can be forced while the target name stays the same.
StoreResult StoreOneCell(const std::string& path, const std::string& contentTo = {}) {
  WorkbookWriter w;
  w.Put(0, 0, "7");
  if (!contentTo.empty()) w.WriteContentToForTest(contentTo);
  return w.Store(path);
}

// Masking with 07777 drops the file-type bits and keeps permission, setuid, setgid and sticky
// bits, so the result compares directly with octal modes such as 0640. A failed stat is reported
// but does not stop the test.
unsigned ModeOf(const std::string& path) {
  struct stat info;
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// Each test runs once per format. `Name` appends the format's extension to a stem inside a fresh
// scratch folder, so "book" becomes "<dir>/book.xlsx" or "<dir>/book.xls".
class SaveTarget : public ::testing::TestWithParam<const char*> {
 protected:
  std::string Name(const std::string& stem) const { return dir_.Path(stem + GetParam()); }
  ScratchDir dir_;
};

// A chain of two links ends at the real file: `link` points to it by a relative target, resolved
// from the link's own folder, and `chain` points to `link`. The store must write the file at the
// end of the chain, leave both links as links, keep its 0640 mode, and leave no extra file in its
// folder.
TEST_P(SaveTarget, ASymbolicLinkIsSavedThroughAndStays) {
  std::filesystem::create_directory(dir_.Path("real"));
  const std::string real = dir_.Path("real/book") + GetParam();
  testing::WriteFile(real, kOld);
  ::chmod(real.c_str(), 0640);
  const std::string link = Name("link");
  const std::string chain = Name("chain");
  std::filesystem::create_symlink(std::string("real/book") + GetParam(), link);  // relative
  std::filesystem::create_symlink(link, chain);                                  // to the link
  const StoreResult r = StoreOneCell(chain);
  ASSERT_TRUE(r.ok) << r.reason;
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_TRUE(std::filesystem::is_symlink(chain));
  EXPECT_EQ(ReadBackByName(real), (StoredCells{{{0, 0}, Num(7)}}));
  EXPECT_EQ(ModeOf(real), 0640u);
  EXPECT_EQ(FilesIn(dir_.Path("real")), std::vector<std::string>{std::string("book") + GetParam()});
}

// A link whose target does not exist yet is followed, not replaced: the store creates "new" plus
// the extension, and the link keeps pointing at it.
TEST_P(SaveTarget, ALinkToNoFileYetMakesThatFile) {
  const std::string link = Name("link");
  std::filesystem::create_symlink(std::string("new") + GetParam(), link);
  ASSERT_TRUE(StoreOneCell(link).ok);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadBackByName(Name("new")), (StoredCells{{{0, 0}, Num(7)}}));
}

TEST_P(SaveTarget, ThePermissionBitsOfTheOldFileStay) {
  const std::string path = Name("book");
  testing::WriteFile(path, kOld);
  ::chmod(path.c_str(), 0604);
  ASSERT_TRUE(StoreOneCell(path).ok);
  EXPECT_EQ(ModeOf(path), 0604u);
  EXPECT_EQ(ReadBackByName(path), (StoredCells{{{0, 0}, Num(7)}}));
}

// `before` is taken after every target is set up, so the final comparison shows that no refused
// store left a temporary file in the folder. `loop` is a link to itself, which can never resolve.
TEST_P(SaveTarget, WhatMayNotBeReplacedIsRefusedAndKept) {
  const std::string readOnly = Name("read-only");
  testing::WriteFile(readOnly, kOld);
  ::chmod(readOnly.c_str(), 0444);
  const std::string pipe = Name("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string folder = Name("folder");
  std::filesystem::create_directory(folder);
  const std::string linkToReadOnly = Name("link");
  std::filesystem::create_symlink(readOnly, linkToReadOnly);
  const std::string loop = Name("loop");
  std::filesystem::create_symlink(loop, loop);
  const struct {
    std::string name;
    std::string why;
  } cases[] = {
      {readOnly, "файл защищён от записи (только для чтения)"},
      {linkToReadOnly, "файл защищён от записи (только для чтения)"},
      {pipe, "под этим именем именованный канал, а сохранить можно только в обычный файл"},
      {folder, "под этим именем уже есть папка"},
      {loop, "слишком много символических ссылок подряд (или они замкнуты в кольцо)"},
  };
  const std::vector<std::string> before = FilesIn(dir_.Dir());
  for (const auto& c : cases) {
    const StoreResult r = StoreOneCell(c.name);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_EQ(r.reason, "Не удалось сохранить файл «" + c.name + "»: " + c.why + ".");
  }
  EXPECT_EQ(ReadFile(readOnly), kOld);
  EXPECT_EQ(ModeOf(readOnly), 0444u);
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
  EXPECT_EQ(FilesIn(dir_.Dir()), before);
}

// The old file must stay intact, and the folder listing must show that the failed store left no
// temporary file beside it.
TEST_P(SaveTarget, AFullDiskIsSaidPlainlyAndTheOldFileStays) {
  const std::string path = Name("book");
  testing::WriteFile(path, kOld);
  // Every write into /dev/full fails as on a full disk.
  const StoreResult r = StoreOneCell(path, "/dev/full");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.reason, "Не удалось сохранить файл «" + path + "»: недостаточно места на диске.");
  EXPECT_EQ(ReadFile(path), kOld);
  EXPECT_EQ(FilesIn(dir_.Dir()), std::vector<std::string>{std::string("book") + GetParam()});
}

// gtest parameter names may hold only letters, digits and underscores, so skipping the first
// character turns ".xlsx" into the suffix "xlsx".
INSTANTIATE_TEST_SUITE_P(Formats, SaveTarget, ::testing::Values(".xlsx", ".xls"),
                         [](const auto& info) { return std::string(info.param + 1); });

// The old TMPDIR is copied into `kept` before setenv, because the pointer getenv returned may not
// survive the change. It is restored right after the store, before any check, so later tests see
// the environment unchanged.
TEST(SaveTarget, AMissingTemporaryFolderIsSaidPlainly) {
  ScratchDir dir;
  const std::string path = dir.Path("book.xlsx");
  testing::WriteFile(path, kOld);
  const std::string gone = dir.Path("gone");
  const char* old = std::getenv("TMPDIR");
  const std::string kept = old ? old : "";
  ::setenv("TMPDIR", gone.c_str(), 1);
  const StoreResult r = StoreOneCell(path);
  if (old) {
    ::setenv("TMPDIR", kept.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.reason, "Не удалось сохранить файл «" + path + "»: временная папка «" + gone +
                          "» не существует (её задаёт переменная TMPDIR).");
  EXPECT_EQ(ReadFile(path), kOld);
}

}  // namespace
}  // namespace hydro
