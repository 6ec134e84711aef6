#pragma once

#include <string>

namespace hydro {

// A file written under a temporary name beside its target, which replaces the
// target only once it is complete: a store that fails half-way leaves an
// existing file as it was. The target is what the name leads to: a symbolic
// link is followed to the file it points to, which is replaced while the link
// stays. Only a regular file that the user may write is replaced. Failures
// throw StoreFailure.
class ReplacingFile {
 public:
  // Resolves the name, refuses what may not be replaced, and creates the empty
  // temporary file in the target's folder.
  explicit ReplacingFile(const std::string& name);
  // Removes the temporary file unless it was committed.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Where the writer puts the content.
  const std::string& TempPath() const { return temp_; }
  // The file that is replaced (the name with its links followed).
  const std::string& Target() const { return target_; }

  // Flushes the written file to disk and renames it over the target; an
  // existing target's permission bits (and, where allowed, owner) carry over.
  void Commit();

 private:
  std::string target_;
  std::string temp_;
  bool committed_ = false;
};

// What a writer's failure was, in the user's words: the system's reason when
// the failing call left one (a full disk, a quota, an I/O error), a full disk
// when the folder has no free block left, else the library's own words.
std::string WriteFailureText(int error, const std::string& folderOf, const std::string& library);

}  // namespace hydro
