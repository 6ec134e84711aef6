/*
 * Tests ParallelFor, which splits the range from 0 to a count into pieces and calls a body with
 * each piece's begin and end. The tests check three things: every index is visited exactly once
 * for several counts and sharing settings, an exception thrown in one piece reaches the caller
 * only after all pieces have finished, and concurrent callers and nested calls still cover every
 * index once.
 */
#include "compute/common/parallel_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace hydro {
namespace {

TEST(ParallelFor, VisitsEveryIndexOnce) {
  // A count of 0 checks that the body is never called with an empty piece, since the ASSERT_LT
  // inside the body would fail.
  for (const std::int64_t count : {0, 1, 7, 100, 5000}) {
    for (const WorkSharing sharing : {WorkSharing{1, false}, WorkSharing{3, true}, WorkSharing{}}) {
      // The counters are atomic because pieces may run on different threads at once.
      std::vector<std::atomic<int>> visits(static_cast<std::size_t>(count));
      ParallelFor(count, sharing.Grain(64), sharing, [&](std::int64_t begin, std::int64_t end) {
        ASSERT_LT(begin, end);
        for (std::int64_t k = begin; k < end; ++k) ++visits[k];
      });
      for (std::int64_t k = 0; k < count; ++k)
        ASSERT_EQ(visits[k].load(), 1) << "index " << k << " of " << count;
    }
  }
}

TEST(ParallelFor, AnErrorInAPieceComesOutAfterAllPiecesEnded) {
  std::atomic<int> ended{0};
  auto body = [&](std::int64_t begin, std::int64_t end) {
    if (begin <= 10 && 10 < end) throw std::runtime_error("piece with 10");
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ++ended;
  };
  // With a grain of 1, the piece holding index 10 throws; each of the other pieces sleeps 1 ms
  // before counting itself.
  EXPECT_THROW(ParallelFor(1000, 1, WorkSharing{3, true}, body), std::runtime_error);
  const int endedThen = ended.load();
  // If any piece were still running after ParallelFor returned, ended would keep growing during
  // this 20 ms wait.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(ended.load(), endedThen);  // nothing ran on after the error came out
}

// Threads kept from call to call serve one caller at a time: callers at once,
// and a call made from inside a piece, still visit every index once.
TEST(ParallelFor, CallersAtOnceAndCallsWithinPiecesVisitEveryIndexOnce) {
  constexpr std::int64_t kCount = 2000;
  const WorkSharing sharing{2, true};
  auto visitAll = [&] {
    std::vector<std::atomic<int>> visits(kCount);
    // The outer call covers 20 blocks of 100 and runs an inner ParallelFor over each block, so
    // index k of a block maps to block*100+k.
    ParallelFor(kCount / 100, 1, sharing, [&](std::int64_t begin, std::int64_t end) {
      for (std::int64_t block = begin; block < end; ++block)
        ParallelFor(100, 1, sharing, [&](std::int64_t first, std::int64_t last) {
          for (std::int64_t k = first; k < last; ++k) ++visits[block * 100 + k];
        });
    });
    int wrong = 0;
    // Counts the indices whose visit count is not exactly 1.
    for (const std::atomic<int>& visit : visits) wrong += visit.load() != 1;
    return wrong;
  };
  // The -1 start value shows up in the comparison if a caller thread never stored its sum.
  std::vector<int> wrong(3, -1);
  std::vector<std::thread> callers;
  for (int caller = 0; caller < 3; ++caller)
    callers.emplace_back([&, caller] {
      int sum = 0;
      for (int round = 0; round < 20; ++round) sum += visitAll();
      wrong[caller] = sum;
    });
  for (std::thread& caller : callers) caller.join();
  EXPECT_EQ(wrong, std::vector<int>({0, 0, 0}));
}

}  // namespace
}  // namespace hydro
