#pragma once

#include <string>

namespace hydro {

// What a name turned out to be when opened without blocking.
enum class FileType { kMissing, kRegular, kFolder, kPipe, kDevice, kSocket, kOther };

// Opens the name for reading without blocking (a named pipe with no writer
// would otherwise hold the window forever) and tells what it is; never reads.
// `error` gets the errno of a failed open (kMissing for ENOENT/ENOTDIR).
FileType TypeOfFile(const std::string& fileName, int* error = nullptr);

// The type that a stat mode tells.
FileType TypeOfMode(unsigned mode);

// "именованный канал", "устройство", ... for a message.
const char* FileTypeText(FileType type);

}  // namespace hydro
