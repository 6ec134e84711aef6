#include "tables/large_blocks.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <new>

namespace hydro {
namespace {

constexpr std::size_t kMappedBytes = std::size_t{1} << 20;
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

void AdviseHugePages(void* begin, std::size_t bytes) {
  const auto start = reinterpret_cast<std::uintptr_t>(begin);
  const auto first = (start + kHugePage - 1) & ~(kHugePage - 1);
  const auto end = (start + bytes) & ~(kHugePage - 1);
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

void* MapFresh(std::size_t bytes) {
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
  AdviseHugePages(block, bytes);
  return block;
}

// Mapped blocks given back for reuse, oldest first.
class KeptBlocks {
 public:
  // Never destroyed: tables that outlive every other static object (a window
  // held by one) still give their blocks back at exit.
  static KeptBlocks& Instance() {
    static KeptBlocks* const kept = new KeptBlocks;
    return *kept;
  }

  void* Take(std::size_t bytes) {
    const std::lock_guard lock(lock_);
    for (auto it = blocks_.begin(); it != blocks_.end(); ++it) {
      if (it->bytes != bytes) continue;
      void* block = it->block;
      blocks_.erase(it);
      keptBytes_ -= bytes;
      return block;
    }
    return nullptr;
  }

  void Keep(void* block, std::size_t bytes) noexcept {
    if (bytes > kKeptReusableBytes) {
      munmap(block, bytes);
      return;
    }
    const std::lock_guard lock(lock_);
    while (keptBytes_ + bytes > kKeptReusableBytes) {
      munmap(blocks_.front().block, blocks_.front().bytes);
      keptBytes_ -= blocks_.front().bytes;
      blocks_.pop_front();
    }
    try {
      blocks_.push_back({block, bytes});
      keptBytes_ += bytes;
    } catch (const std::bad_alloc&) {
      munmap(block, bytes);
    }
  }

  KeptBlocks(const KeptBlocks&) = delete;
  KeptBlocks& operator=(const KeptBlocks&) = delete;

 private:
  KeptBlocks() = default;
  struct Block {
    void* block;
    std::size_t bytes;
  };
  std::mutex lock_;
  std::deque<Block> blocks_;
  std::size_t keptBytes_ = 0;
};

}  // namespace

void* AllocateZeroed(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  if (bytes < kMappedBytes) {
    void* block = std::calloc(bytes, 1);
    if (block == nullptr) throw std::bad_alloc();
    return block;
  }
  return MapFresh(bytes);
}

void FreeZeroed(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) return;
  if (bytes < kMappedBytes)
    std::free(block);
  else
    munmap(block, bytes);
}

void* AllocateReusable(std::size_t bytes) {
  if (bytes < kMappedBytes) return AllocateZeroed(bytes);
  if (void* kept = KeptBlocks::Instance().Take(bytes)) return kept;
  return MapFresh(bytes);
}

void FreeReusable(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) return;
  if (bytes < kMappedBytes)
    std::free(block);
  else
    KeptBlocks::Instance().Keep(block, bytes);
}

}  // namespace hydro
