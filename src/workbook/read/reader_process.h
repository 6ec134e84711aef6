#pragma once

#include <string>

namespace hydro {

// The descriptor on which the reader process writes its reply.
inline constexpr int kReaderReplyFd = 3;

// Writes the whole reply to the descriptor; false when it could not.
bool WriteReply(int fd, const std::string& reply);

// The argument before the file that asks for every sheet, not the first only.
inline constexpr const char* kAllSheetsArgument = "--all-sheets";

// The reader process's work: reads the first sheet of the file (every sheet
// with allSheets) and writes the values, or the error that stopped the read,
// to kReaderReplyFd. Returns the exit code: 0 when the reply was written.
int RunReaderProcess(const std::string& fileName, bool allSheets = false);

}  // namespace hydro
