#pragma once

#include <optional>

namespace hydro {

// Answers --help and --version before any window exists, so that both work
// without a display. Returns the exit code when the command line asked for
// one of them (or misspelt an option beside them); nothing when the windows
// should start.
std::optional<int> AnswerInformationOptions(int argc, char* argv[]);

}  // namespace hydro
