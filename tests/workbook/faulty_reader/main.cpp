// A stand-in for hydroload-reader that misbehaves as the file's first word
// says, so that the window's handling of a reader process gone wrong is tested
// without relying on a fault of a parsing library. Before misbehaving it leaves
// a file in its temporary folder, as a crashing reader would.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "tables/errors.h"
#include "workbook/read/reader_process.h"
#include "workbook/read/reader_reply.h"

namespace {

using hydro::kReaderReplyFd;
using hydro::WriteReply;

void LeaveTemporaryFile() {
  const char* folder = std::getenv("TMPDIR");
  std::ofstream(std::string(folder ? folder : "/tmp") + "/left-behind.xls") << "copy";
}

int Misbehave(const std::string& how) {
  if (how == "crash") {
    ::raise(SIGSEGV);
  } else if (how == "abort") {
    std::abort();
  } else if (how == "hang") {
    while (true) ::pause();
  } else if (how == "spin") {
    volatile unsigned long n = 0;
    while (true) n = n + 1;
  } else if (how == "allocate") {
    // Without a limit on the address space this would go far past 1 GiB;
    // under it, allocation fails and the reader says it ran out of memory.
    std::vector<void*> blocks;
    for (int i = 0; i < 64; ++i) {
      void* block = std::malloc(std::size_t{64} << 20);
      if (!block) {
        WriteReply(kReaderReplyFd, hydro::EncodeErrorReply("EOutOfMemory", "", ""));
        return 0;
      }
      blocks.push_back(block);
    }
    WriteReply(kReaderReplyFd,
               hydro::EncodeErrorReply("EWorkbookError", "no limit on the address space", ""));
  } else if (how == "flood") {
    const std::string chunk(1 << 16, 'x');
    while (WriteReply(kReaderReplyFd, chunk)) {
    }
  } else if (how == "garbage") {
    WriteReply(kReaderReplyFd, std::string("HLRD\x03\x00\x01\x01\x00\x00\x00\xFF\xFF", 13));
  } else if (how == "silent") {
    return 0;
  } else if (how == "noisy") {
    // What a library might print: none of it may reach the window's output.
    std::printf("failed to get stat on content.xml\n");
    std::fflush(stdout);
    std::cerr << "noise on the error stream\n";
    hydro::SheetValues values(1, 2);
    values.SetNumber(0, 0, 5);
    values.SetText(0, 1, hydro::CellKind::kText, "пять");
    WriteReply(kReaderReplyFd, hydro::EncodeSheetReply(values));
  } else if (how == "error") {
    WriteReply(kReaderReplyFd, hydro::EncodeErrorReply("EWorkbookError", "own message", ""));
  } else if (how == "strange-kind") {
    WriteReply(kReaderReplyFd, hydro::EncodeErrorReply("std::logic_error", "oops", ""));
  } else if (how == "exit-late") {
    hydro::SheetValues values(1, 2);
    WriteReply(kReaderReplyFd, hydro::EncodeSheetReply(values));
    ::close(kReaderReplyFd);
    while (true) ::pause();
  } else {
    return 3;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) return 2;  // [--all-sheets] FILE
  std::string how;
  std::ifstream(argv[argc - 1]) >> how;
  LeaveTemporaryFile();
  return Misbehave(how);
}
