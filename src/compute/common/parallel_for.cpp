#include "compute/common/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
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

// Threads kept waiting for work: starting a thread costs about 50 µs here,
// and a pass shares out work several times a stage, each time on the path
// the window waits for. A helper that has finished looks for the next round
// for a short while before it sleeps, since the next round usually comes
// within a fraction of a millisecond. One caller at a time uses the pool.
class HelperPool {
 public:
  static HelperPool& Instance() {
    static HelperPool* const pool = new HelperPool;  // its threads live to the end
    return *pool;
  }

  // Runs `work` on `helpers` pool threads and on the caller, and returns once
  // all have ended. False, with nothing run, when another caller has the pool
  // or no thread can be started.
  bool Run(int helpers, const std::function<void()>& work) {
    std::unique_lock caller(callerLock_, std::try_to_lock);
    if (!caller.owns_lock()) return false;
    try {
      while (static_cast<int>(threads_.size()) < helpers)
        threads_.emplace_back([this, index = static_cast<int>(threads_.size())] { Serve(index); });
    } catch (const std::system_error&) {
      if (threads_.empty()) return false;
      helpers = static_cast<int>(threads_.size());
    }
    work_ = &work;
    wanted_.store(helpers, std::memory_order_relaxed);
    running_.store(helpers, std::memory_order_relaxed);
    {
      std::lock_guard lock(sleepLock_);
      round_.fetch_add(1, std::memory_order_release);
    }
    wake_.notify_all();
    work();
    while (running_.load(std::memory_order_acquire) != 0) std::this_thread::yield();
    return true;
  }

 private:
  void Serve(int index) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kLooking = std::chrono::microseconds(300);
    std::uint64_t seen = 0;
    for (;;) {
      const auto until = Clock::now() + kLooking;
      while (round_.load(std::memory_order_acquire) == seen && Clock::now() < until)
        std::this_thread::yield();
      if (round_.load(std::memory_order_acquire) == seen) {
        std::unique_lock lock(sleepLock_);
        wake_.wait(lock, [&] { return round_.load(std::memory_order_acquire) != seen; });
      }
      seen = round_.load(std::memory_order_acquire);
      if (index >= wanted_.load(std::memory_order_relaxed)) continue;
      (*work_)();
      running_.fetch_sub(1, std::memory_order_release);
    }
  }

  std::mutex callerLock_;
  std::mutex sleepLock_;
  std::condition_variable wake_;
  std::vector<std::thread> threads_;
  const std::function<void()>* work_ = nullptr;
  std::atomic<int> wanted_{0};
  std::atomic<int> running_{0};
  std::atomic<std::uint64_t> round_{0};
};

}  // namespace

int ThreadsOf(const WorkSharing& sharing) {
  return sharing.threads > 0 ? sharing.threads : Cores();
}

void ParallelFor(std::int64_t count, std::int64_t grain, const WorkSharing& sharing,
                 const std::function<void(std::int64_t, std::int64_t)>& body) {
  if (count <= 0) return;
  grain = std::max<std::int64_t>(grain, 1);
  const std::int64_t cores = ThreadsOf(sharing);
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
  const std::function<void()> shared = work;
  if (!HelperPool::Instance().Run(static_cast<int>(threads - 1), shared)) {
    // The pool serves another caller: threads of this call's own.
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(threads - 1));
    try {
      for (std::int64_t k = 1; k < threads; ++k) helpers.emplace_back(work);
    } catch (const std::system_error&) {
      // No more threads to be had: the pieces are shared by those running.
    }
    work();
    for (std::thread& helper : helpers) helper.join();
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace hydro
