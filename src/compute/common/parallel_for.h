#pragma once

#include <cstdint>
#include <functional>

namespace hydro {

// How work is shared out over threads. Results never depend on it; tests
// vary it to show that.
struct WorkSharing {
  int threads = 0;           // 0: one per core
  bool smallPieces = false;  // share out even work too small to pay for a thread,
                             // and commit the levels of a stage one at a time

  // The least piece worth a thread, `usual` items unless small pieces are asked for.
  std::int64_t Grain(std::int64_t usual) const { return smallPieces ? 1 : usual; }
};

// The threads `sharing` allows: its own count, or one per core.
int ThreadsOf(const WorkSharing& sharing);

// Runs body(begin, end) over consecutive pieces of [0, count) on the threads
// that `sharing` allows; the calling thread takes part. With `count` at most
// `grain`, or one thread, it runs in the calling thread alone. The first
// exception a piece throws is thrown again here, after every piece ended.
void ParallelFor(std::int64_t count, std::int64_t grain, const WorkSharing& sharing,
                 const std::function<void(std::int64_t, std::int64_t)>& body);

}  // namespace hydro
