#include "platform/netfront/page/file_bytes.h"

#include <string.h>

#include <algorithm>
#include <new>

namespace nfkit::page {

bool FileBytes::Append(const char* data, size_t length) {
  if (length > SIZE_MAX - size_) return false;
  const size_t end = size_ + length;
  // Blocks for what does not fit those there: each as large as the file so far (a file grows
  // by no more than it holds), within the first and the largest block's size.
  size_t capacity = capacity_;
  size_t added = 0;
  try {
    while (capacity < end) {
      const size_t size = std::clamp(capacity, kFirstBlock, kLargestBlock);
      uint8_t* block = static_cast<uint8_t*>(Allocate(size));
      if (block == nullptr) break;
      blocks_.push_back(Block{block, size});
      ++added;
      capacity += size;
    }
  } catch (const std::bad_alloc&) {
  }
  if (capacity < end) {
    // Nothing of the piece is kept: the blocks made for it go.
    for (; added > 0; --added) {
      Free(blocks_.back().data);
      blocks_.pop_back();
    }
    return false;
  }
  held_ += static_cast<int64_t>(capacity - capacity_);
  capacity_ = capacity;
  // Copies into the blocks from the one where the file ends.
  size_t offset = size_;
  size_t start = 0;
  size_t block = 0;
  while (start + blocks_[block].size <= offset) start += blocks_[block++].size;
  while (length > 0) {
    const size_t at = offset - start;
    const size_t take = std::min(length, blocks_[block].size - at);
    memcpy(blocks_[block].data + at, data, take);
    data += take;
    length -= take;
    offset += take;
    start += blocks_[block++].size;
  }
  size_ = end;
  return true;
}

void FileBytes::Clear() {
  for (Block& block : blocks_) Free(block.data);
  blocks_.clear();
  blocks_.shrink_to_fit();
  size_ = capacity_ = 0;
  held_ = 0;
}

const uint8_t* FileBytes::Span(size_t offset, size_t* available) const {
  *available = 0;
  if (offset >= size_) return nullptr;
  size_t start = 0;
  for (const Block& block : blocks_) {
    if (offset < start + block.size) {
      *available = std::min(block.size - (offset - start), size_ - offset);
      return block.data + (offset - start);
    }
    start += block.size;
  }
  return nullptr;
}

size_t FileBytes::Read(size_t offset, uint8_t* out, size_t length) const {
  size_t copied = 0;
  while (copied < length) {
    size_t available = 0;
    const uint8_t* at = Span(offset + copied, &available);
    if (at == nullptr) break;
    const size_t take = std::min(available, length - copied);
    memcpy(out + copied, at, take);
    copied += take;
  }
  return copied;
}

}  // namespace nfkit::page
