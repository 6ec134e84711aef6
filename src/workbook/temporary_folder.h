#pragma once

#include <string>

namespace hydro {

// The folder for temporary files: $TMPDIR when set, else /tmp.
std::string TemporaryFolder();

// "временная папка «/x» не существует" when the temporary folder is missing or
// no folder; empty when it is there.
std::string TemporaryFolderProblem();

}  // namespace hydro
