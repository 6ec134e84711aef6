#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "workbook/sheet_values.h"

namespace hydro {

// The reader process's limits. A workbook is outside input, and the libraries
// that parse it can crash, loop or allocate without end on a hostile file: the
// process keeps every such fault away from the window.
struct ReaderLimits {
  std::string program;  // empty: ReaderProgram()
  std::size_t addressSpace = std::size_t{1} << 30;
  int processorSeconds = 30;
  int wallSeconds = 40;
  std::size_t maxReply = 0;  // 0: kMaxReaderReply
};

// The reader executable: $HYDROLOAD_READER when set; else hydroload-reader
// beside the running executable; else the one of the build tree.
std::string ReaderProgram();

// ReadFirstSheet(fileName), run in a child process (hydroload-reader) under
// the limits, its standard output and error sent nowhere, its temporary files
// in a private folder that is removed on every way out. Only a regular file is
// handed to it (RequireRegularWorkbookFile). The child's error comes back as
// its kind and message; a crash, a limit reached, a timeout or a reply that is
// not one becomes an EWorkbookError naming the file.
SheetValues ReadFirstSheetIsolated(const std::string& fileName, const ReaderLimits& limits = {});

// ReadAllSheets(fileName) the same way.
std::vector<NamedSheet> ReadAllSheetsIsolated(const std::string& fileName,
                                              const ReaderLimits& limits = {});

}  // namespace hydro
