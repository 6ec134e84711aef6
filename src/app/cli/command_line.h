#pragma once

#include <optional>

namespace hydro {

// Answers --help and --version before any window exists, so that both work
// without a display, and refuses an unknown option or an argument (the
// program takes none) with a message on the error stream. Returns the exit
// code when the command line asked for one of them or was refused; nothing
// when the windows should start. The toolkit's own options (-platform, -style
// ...) pass.
std::optional<int> AnswerInformationOptions(int argc, char* argv[]);

}  // namespace hydro
