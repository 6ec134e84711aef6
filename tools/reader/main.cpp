// hydroload-reader [--all-sheets] FILE: reads the first sheet (or every sheet)
// of one workbook for the window, which starts it under limits and reads its
// reply from descriptor 3. Not for running by hand.
#include <cstdio>
#include <cstring>

#include "workbook/read/reader_process.h"

int main(int argc, char** argv) {
  const bool allSheets = argc == 3 && std::strcmp(argv[1], hydro::kAllSheetsArgument) == 0;
  if (argc != 2 && !allSheets) {
    std::fprintf(stderr,
                 "usage: %s [--all-sheets] FILE (started by hydroload, reply on descriptor 3)\n",
                 argv[0]);
    return 2;
  }
  return hydro::RunReaderProcess(argv[argc - 1], allSheets);
}
