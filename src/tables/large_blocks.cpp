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

// A mapped block spans whole pages of 2 MiB from a 2 MiB boundary, so that
// every page of it can be a large one: a block of a few megabytes costs a
// few faults rather than hundreds (each costs about 11 µs here). The rest of
// its last large page is held as well, less than 2 MiB a block.
std::size_t MappedSize(std::size_t bytes) {
  return (bytes + kHugePage - 1) & ~std::size_t{kHugePage - 1};
}

void* MapFresh(std::size_t bytes) {
  const std::size_t size = MappedSize(bytes);
  void* area =
      mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (area == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(area);
  const auto aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
  if (aligned > start) munmap(area, aligned - start);
  const std::uintptr_t end = start + size + kHugePage;
  if (end > aligned + size) munmap(reinterpret_cast<void*>(aligned + size), end - aligned - size);
  madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

void Unmap(void* block, std::size_t bytes) noexcept {
  munmap(block, MappedSize(bytes));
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
      Unmap(block, bytes);
      return;
    }
    const std::lock_guard lock(lock_);
    while (keptBytes_ + bytes > kKeptReusableBytes) {
      Unmap(blocks_.front().block, blocks_.front().bytes);
      keptBytes_ -= blocks_.front().bytes;
      blocks_.pop_front();
    }
    try {
      blocks_.push_back({block, bytes});
      keptBytes_ += bytes;
    } catch (const std::bad_alloc&) {
      Unmap(block, bytes);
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
    Unmap(block, bytes);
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
