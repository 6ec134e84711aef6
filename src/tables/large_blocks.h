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

// Memory whose bytes are written before they are read. Large blocks given
// back are kept (up to kKeptReusableBytes in all, the oldest let go first)
// and handed out again for a block of the same size: a pass that follows
// another on the same station finds the memory of the last one's tables
// already mapped, rather than first touches that cost more than its work.
inline constexpr std::size_t kKeptReusableBytes = std::size_t{256} << 20;
void* AllocateReusable(std::size_t bytes);
// Gives back a block of AllocateReusable, of the same size.
void FreeReusable(void* block, std::size_t bytes) noexcept;

}  // namespace hydro
