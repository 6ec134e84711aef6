#include "tables/cell_store.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace hydro {
namespace {

// Blocks from this size on are mapped from the system directly, in pages of
// 2 MiB where it can: one fault per 2 MiB rather than one per 4 KiB.
constexpr std::size_t kMappedBytes = std::size_t{1} << 20;
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

void AdviseHugePages(void* begin, std::size_t bytes) {
  const auto start = reinterpret_cast<std::uintptr_t>(begin);
  const auto first = (start + kHugePage - 1) & ~(kHugePage - 1);
  const auto end = (start + bytes) & ~(kHugePage - 1);
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

std::size_t BlockBytes(std::size_t cells) {
  if (cells > SIZE_MAX / sizeof(CellText)) throw std::bad_alloc();
  return cells * sizeof(CellText);
}

// A zeroed block of `cells` cells, which are therefore empty.
CellText* AllocateEmpty(std::size_t cells) {
  const std::size_t bytes = BlockBytes(cells);
  void* block = nullptr;
  if (bytes >= kMappedBytes) {
    block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    AdviseHugePages(block, bytes);
  } else {
    block = std::calloc(cells, sizeof(CellText));
    if (block == nullptr) throw std::bad_alloc();
  }
  return static_cast<CellText*>(block);
}

void Free(CellText* cells, std::size_t capacity) noexcept {
  if (cells == nullptr) return;
  const std::size_t bytes = capacity * sizeof(CellText);
  if (bytes >= kMappedBytes)
    munmap(cells, bytes);
  else
    std::free(cells);
}

}  // namespace

CellStore::CellStore(std::size_t count)
    : cells_(count > 0 ? AllocateEmpty(count) : nullptr), size_(count), capacity_(count) {}

CellStore::CellStore(CellStore&& other) noexcept
    : cells_(std::exchange(other.cells_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

CellStore& CellStore::operator=(CellStore&& other) noexcept {
  if (this != &other) {
    Release();
    cells_ = std::exchange(other.cells_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

void CellStore::Resize(std::size_t count, std::size_t room) {
  if (count <= size_) return;
  if (count > capacity_) {
    const std::size_t capacity = std::max({count, room, 2 * size_});
    CellText* moved = AllocateEmpty(capacity);
    if (size_ > 0) std::memcpy(static_cast<void*>(moved), cells_, size_ * sizeof(CellText));
    Free(cells_, capacity_);  // its cells live on in `moved`
    cells_ = moved;
    capacity_ = capacity;
  }
  size_ = count;
}

void CellStore::Truncate(std::size_t count) noexcept {
  for (std::size_t i = count; i < size_; ++i) cells_[i].Clear();
  size_ = std::min(size_, count);
}

void CellStore::Release() noexcept {
  Truncate(0);
  Free(cells_, capacity_);
  cells_ = nullptr;
  capacity_ = 0;
}

}  // namespace hydro
