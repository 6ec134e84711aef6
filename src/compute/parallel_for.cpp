#include "compute/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace hydro {

namespace {

// The count of cores, asked once: the library reads it from a file each time.
int Cores() {
  static const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return cores;
}

}  // namespace

void ParallelFor(std::int64_t count, std::int64_t grain, const WorkSharing& sharing,
                 const std::function<void(std::int64_t, std::int64_t)>& body) {
  if (count <= 0) return;
  grain = std::max<std::int64_t>(grain, 1);
  const std::int64_t cores = sharing.threads > 0 ? sharing.threads : Cores();
  if (count <= grain || cores == 1) {
    body(0, count);
    return;
  }
  const std::int64_t threads = std::min(cores, (count + grain - 1) / grain);
  // Pieces several times smaller than a thread's share even out uneven work.
  const std::int64_t piece = std::max(grain, count / (threads * 16) + 1);
  std::atomic<std::int64_t> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  auto work = [&] {
    try {
      for (;;) {
        const std::int64_t begin = next.fetch_add(piece);
        if (begin >= count) return;
        body(begin, std::min(count, begin + piece));
      }
    } catch (...) {
      std::lock_guard lock(failureLock);
      if (!failure) failure = std::current_exception();
      next.store(count);
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(static_cast<std::size_t>(threads - 1));
  try {
    for (std::int64_t k = 1; k < threads; ++k) helpers.emplace_back(work);
  } catch (const std::system_error&) {
    // No more threads to be had: the pieces are shared by those running.
  }
  work();
  for (std::thread& helper : helpers) helper.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace hydro
