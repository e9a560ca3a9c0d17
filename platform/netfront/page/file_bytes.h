// An image's file as it arrives, kept in blocks on the kit heap: it grows without copying what
// came (no moment with two copies of it), and holds at most one block beyond what came, so that a
// file of 6 MB fits a heap of 8 MB with its decoded copy. Blocks start small (an icon takes a few
// kilobytes) and grow to kLargestBlock.
//
//   FileBytes file;
//   if (!file.Append(data, length)) ...   // past the heap limit: nothing of it was kept
//   file.Read(offset, out, n);            // any span, across blocks
//   size_t available; const uint8_t* at = file.Span(offset, &available);   // no copy
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "platform/netfront/base/heap.h"

namespace nfkit::page {

class FileBytes {
 public:
  static constexpr size_t kFirstBlock = 4 * 1024;
  static constexpr size_t kLargestBlock = 64 * 1024;

  FileBytes() = default;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  // Adds the bytes at the end; false, and nothing added, when the heap cannot hold them.
  bool Append(const char* data, size_t length);
  // Frees every block.
  void Clear();

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // What the blocks hold on the kit heap (they count there themselves).
  int64_t HeldBytes() const { return held_; }

  // Copies up to `length` bytes from `offset` into `out`: the number copied (fewer at the end).
  size_t Read(size_t offset, uint8_t* out, size_t length) const;
  // The bytes from `offset` to the end of its block, without a copy; null past the end.
  const uint8_t* Span(size_t offset, size_t* available) const;

 private:
  struct Block {
    uint8_t* data;
    size_t size;  // its capacity
  };
  struct Blocks : std::vector<Block, KitAllocator<Block>> {
    ~Blocks() {
      for (Block& block : *this) Free(block.data);
    }
  };
  Blocks blocks_;
  size_t size_ = 0;       // bytes that came
  size_t capacity_ = 0;   // of all blocks
  int64_t held_ = 0;
};

}  // namespace nfkit::page
