#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace hydro {

// The text of one table cell. Texts of up to 23 bytes are kept inside the
// object, so that tables of millions of cells are filled without a heap
// allocation per cell: every NumberText (23 bytes at most), every FixedText
// below 10^18, and short words. The object is small because tables of
// millions of cells are made cell by cell on the first touch of fresh memory.
class CellText {
 public:
  static constexpr std::size_t kInlineCapacity = 23;

  CellText() noexcept { bytes_[kTag] = 0; }
  explicit CellText(std::string_view text) {
    bytes_[kTag] = 0;
    Assign(text);
  }
  CellText(const CellText& other) {
    bytes_[kTag] = 0;
    *this = other;
  }
  CellText(CellText&& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.bytes_[kTag] = 0;
  }
  CellText& operator=(const CellText& other) {
    if (this == &other) return *this;
    if (other.OnHeap()) {
      Assign(other.View());
    } else {
      Release();
      std::memcpy(bytes_, other.bytes_, sizeof bytes_);  // inline: the bytes are the text
    }
    return *this;
  }
  CellText& operator=(CellText&& other) noexcept {
    if (this != &other) {
      Release();
      std::memcpy(bytes_, other.bytes_, sizeof bytes_);
      other.bytes_[kTag] = 0;
    }
    return *this;
  }
  CellText& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  ~CellText() { Release(); }

  // Makes the text in place: write(bytes) puts at most kInlineCapacity bytes
  // at `bytes` and returns how many (0 leaves the text empty).
  template <class Write>
  void Compose(Write&& write) {
    Release();
    bytes_[kTag] = static_cast<char>(write(static_cast<char*>(bytes_)));
  }

  std::string_view View() const noexcept {
    if (OnHeap()) {
      Heap heap;
      std::memcpy(&heap, bytes_, sizeof heap);
      return {heap.data, heap.size};
    }
    return {bytes_, static_cast<std::size_t>(bytes_[kTag])};
  }
  bool Empty() const noexcept { return bytes_[kTag] == 0; }
  void Clear() noexcept { Release(); }

 private:
  static constexpr std::size_t kTag = 23;  // inline length, or kOnHeap
  static constexpr char kOnHeap = static_cast<char>(0x80);
  struct Heap {
    char* data;
    std::size_t size;
  };

  bool OnHeap() const noexcept { return bytes_[kTag] == kOnHeap; }

  void Assign(std::string_view text) {
    if (text.size() <= kInlineCapacity) {
      Release();
      std::memmove(bytes_, text.data(), text.size());
      bytes_[kTag] = static_cast<char>(text.size());
      return;
    }
    Heap heap{new char[text.size()], text.size()};
    std::memcpy(heap.data, text.data(), text.size());
    Release();
    std::memcpy(bytes_, &heap, sizeof heap);
    bytes_[kTag] = kOnHeap;
  }
  void Release() noexcept {
    if (OnHeap()) {
      Heap heap;
      std::memcpy(&heap, bytes_, sizeof heap);
      delete[] heap.data;
    }
    bytes_[kTag] = 0;
  }

  alignas(8) char bytes_[24];
};

static_assert(sizeof(CellText) == 24);

}  // namespace hydro
