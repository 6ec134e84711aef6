/*
 * A block under 1 MiB comes from calloc. A larger one comes from an anonymous mmap, whose pages
 * the system gives zeroed, with huge pages advised on its 2 MiB-aligned interior. FreeZeroed uses
 * the same size test to choose free or munmap, which is why it needs the size.
 */
#include "tables/zeroed_block.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace hydro {
namespace {

constexpr std::size_t kMappedBytes = std::size_t{1} << 20;
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

void AdviseHugePages(void* begin, std::size_t bytes) {
  const auto start = reinterpret_cast<std::uintptr_t>(begin);
  // Start rounds up and end rounds down to 2 MiB. For start 0x1F0000 and 3 MiB, first is 0x200000
  // and end is 0x400000, so 2 MiB is advised.
  const auto first = (start + kHugePage - 1) & ~(kHugePage - 1);
  const auto end = (start + bytes) & ~(kHugePage - 1);
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace

void* AllocateZeroed(std::size_t bytes) {
  // Zero bytes give nullptr, which FreeZeroed ignores.
  if (bytes == 0) return nullptr;
  if (bytes < kMappedBytes) {
    void* block = std::calloc(bytes, 1);
    if (block == nullptr) throw std::bad_alloc();
    return block;
  }
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
  AdviseHugePages(block, bytes);
  return block;
}

void FreeZeroed(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) return;
  if (bytes < kMappedBytes)
    std::free(block);
  else
    munmap(block, bytes);
}

}  // namespace hydro
