#pragma once

#include <string>

namespace hydro {

// A file written under a temporary name beside its target, which replaces the
// target only once it is complete: a store that fails half-way leaves an
// existing file as it was. Failures throw StoreFailure.
class ReplacingFile {
 public:
  // Creates the empty temporary file in the target's folder.
  explicit ReplacingFile(std::string target);
  // Removes the temporary file unless it was committed.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Where the writer puts the content.
  const std::string& TempPath() const { return temp_; }

  // Flushes the written file to disk and renames it over the target; an
  // existing target's permissions carry over.
  void Commit();

 private:
  std::string target_;
  std::string temp_;
  bool committed_ = false;
};

}  // namespace hydro
