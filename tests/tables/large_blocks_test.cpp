#include "tables/large_blocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace hydro {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// A large block given back is handed out again for the same size, with the
// bytes it held; another size gets a block of its own. Blocks given back
// beyond what is kept are let go, the oldest first.
TEST(LargeBlocks, ReusableBlocksComeBackForTheirSize) {
  auto* first = static_cast<unsigned char*>(AllocateReusable(3 * kMiB));
  std::memset(first, 7, 3 * kMiB);
  FreeReusable(first, 3 * kMiB);
  void* other = AllocateReusable(5 * kMiB);
  EXPECT_NE(other, first);
  auto* again = static_cast<unsigned char*>(AllocateReusable(3 * kMiB));
  EXPECT_EQ(again, first);
  EXPECT_EQ(again[3 * kMiB - 1], 7);
  FreeReusable(again, 3 * kMiB);
  FreeReusable(other, 5 * kMiB);

  // Filling what is kept lets the first block go: the next one of its size
  // is fresh (the system may map it at the same place).
  std::vector<void*> filler;
  for (std::size_t kept = 0; kept < kKeptReusableBytes; kept += 64 * kMiB)
    filler.push_back(AllocateReusable(64 * kMiB));
  for (void* block : filler) FreeReusable(block, 64 * kMiB);
  auto* fresh = static_cast<unsigned char*>(AllocateReusable(3 * kMiB));
  EXPECT_EQ(fresh[3 * kMiB - 1], 0);
  FreeReusable(fresh, 3 * kMiB);
}

// Zeroed blocks, small and large, read as zero bytes.
TEST(LargeBlocks, ZeroedBlocksReadAsZero) {
  for (const std::size_t bytes : {std::size_t{100}, 4 * kMiB}) {
    const auto* block = static_cast<const unsigned char*>(AllocateZeroed(bytes));
    bool zero = true;
    for (std::size_t k = 0; k < bytes; k += 4093) zero = zero && block[k] == 0;
    EXPECT_TRUE(zero && block[bytes - 1] == 0);
    FreeZeroed(const_cast<unsigned char*>(block), bytes);
  }
}

}  // namespace
}  // namespace hydro
