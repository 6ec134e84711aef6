/*
 * Does the reader process's one job: reads the workbook, encodes the values or the caught error as
 * a reply, and writes the whole reply to kReaderReplyFd.
 */
#include "workbook/read/reader_process.h"

#include <unistd.h>

#include <cerrno>
#include <new>

#include "tables/errors.h"
#include "workbook/read/reader_reply.h"
#include "workbook/read/workbook_reader.h"

namespace hydro {

bool WriteReply(int fd, const std::string& reply) {
  std::size_t done = 0;
  while (done < reply.size()) {
    const ssize_t n = ::write(fd, reply.data() + done, reply.size() - done);
    // A write cut short by a signal is retried; an error or a write of zero bytes ends with false.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

int RunReaderProcess(const std::string& fileName, bool allSheets) {
  std::string reply;
  try {
    reply = allSheets ? EncodeSheetsReply(ReadAllSheets(fileName))
                      : EncodeSheetReply(ReadFirstSheet(fileName));
  } catch (const Exception& e) {
    reply = EncodeErrorReply(e.Kind(), e.Message(), e.Detail());
  } catch (const std::bad_alloc&) {
    reply = EncodeErrorReply("EOutOfMemory", messages::kOutOfMemory, {});
  } catch (const std::exception& e) {
    reply = EncodeErrorReply("Exception", e.what(), {});
  }
  // An error reply that is written in full still gives exit code 0; only a failed write gives 1.
  return WriteReply(kReaderReplyFd, reply) ? 0 : 1;
}

}  // namespace hydro
