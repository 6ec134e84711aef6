#pragma once

#include <cstddef>

namespace hydro {

// Memory of all zero bytes, taken from the system without being written, so
// that its pages are first touched by whoever fills them. Large blocks are
// mapped directly, in pages of 2 MiB where the system allows: one fault per
// 2 MiB rather than one per 4 KiB. Throws std::bad_alloc.
void* AllocateZeroed(std::size_t bytes);
// Gives back a block of AllocateZeroed, of the same size.
void FreeZeroed(void* block, std::size_t bytes) noexcept;

}  // namespace hydro
