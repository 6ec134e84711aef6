/*
 * Keeps table cells in one zeroed block whose zero bytes read as empty CellTexts. Resize grows it
 * by copying cell bytes into a new block, and Release clears each live cell before freeing.
 */
#include "tables/cell_store.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "tables/large_blocks.h"

namespace hydro {
namespace {

std::size_t BlockBytes(std::size_t cells) {
  // Guards the byte count against overflow, reporting it as an allocation failure.
  if (cells > SIZE_MAX / sizeof(CellText)) throw std::bad_alloc();
  return cells * sizeof(CellText);
}

// A block of `cells` cells, all zero bytes and therefore empty.
CellText* AllocateEmpty(std::size_t cells) {
  return static_cast<CellText*>(AllocateZeroed(BlockBytes(cells)));
}

void Free(CellText* cells, std::size_t capacity) noexcept {
  FreeZeroed(cells, capacity * sizeof(CellText));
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
  // Never shrinks: a smaller or equal count changes nothing.
  if (count <= size_) return;
  if (count > capacity_) {
    // E.g. 1000 cells growing to 1001 with no room asked get a block of 2000.
    const std::size_t capacity = std::max({count, room, 2 * size_});
    // Allocated before the old block is touched, so a bad_alloc leaves the store as it was.
    CellText* moved = AllocateEmpty(capacity);
    if (size_ > 0) std::memcpy(static_cast<void*>(moved), cells_, size_ * sizeof(CellText));
    Free(cells_, capacity_);  // its cells live on in `moved`
    cells_ = moved;
    capacity_ = capacity;
  }
  // Within capacity the cells from size_ on are already empty, so raising size_ is enough.
  size_ = count;
}

void CellStore::Release() noexcept {
  // Clearing frees each heap-held text before the block goes, since freeing the block runs no
  // destructors.
  for (std::size_t i = 0; i < size_; ++i) cells_[i].Clear();
  Free(cells_, capacity_);
  cells_ = nullptr;
  size_ = 0;
  capacity_ = 0;
}

}  // namespace hydro
