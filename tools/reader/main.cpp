// hydroload-reader FILE: reads the first sheet of one workbook for the window,
// which starts it under limits and reads its reply from descriptor 3. Not for
// running by hand.
#include <cstdio>

#include "workbook/read/reader_process.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE (started by hydroload, reply on descriptor 3)\n", argv[0]);
    return 2;
  }
  return hydro::RunReaderProcess(argv[1]);
}
