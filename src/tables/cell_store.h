#pragma once

#include <cstddef>

#include "tables/cell_text.h"

namespace hydro {

// The cells of a table in one block. A cell whose tag byte is zero is empty,
// and memory fresh from the system is all zero bytes, so the block is taken
// from the system without writing it: a store of millions of cells costs no
// pass over fresh memory before its cells are written, and a page is first
// touched when a cell on it is. Cells move between blocks as bytes, as
// CellText's move does.
class CellStore {
 public:
  CellStore() noexcept = default;
  // `count` empty cells. Throws std::bad_alloc.
  explicit CellStore(std::size_t count);
  CellStore(CellStore&& other) noexcept;
  CellStore& operator=(CellStore&& other) noexcept;
  CellStore(const CellStore&) = delete;
  CellStore& operator=(const CellStore&) = delete;
  ~CellStore() { Release(); }

  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  std::size_t capacity() const noexcept { return capacity_; }
  CellText* data() noexcept { return cells_; }
  const CellText* data() const noexcept { return cells_; }
  CellText& operator[](std::size_t i) noexcept { return cells_[i]; }
  const CellText& operator[](std::size_t i) const noexcept { return cells_[i]; }

  // Grows to `count` cells, the new ones empty, with room for at least
  // `room` cells in all; a block that must move at least doubles, as a vector
  // does. Throws std::bad_alloc and then keeps every cell.
  void Resize(std::size_t count, std::size_t room = 0);

 private:
  void Release() noexcept;

  CellText* cells_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;  // cells in the block; those from size_ on are empty
};

}  // namespace hydro
