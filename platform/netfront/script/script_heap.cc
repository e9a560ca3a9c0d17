#include "platform/netfront/script/script_heap.h"

#include <stddef.h>

#include "platform/netfront/base/heap.h"

namespace nfkit::script {

// Before each block: its neighbours on the list, padded so that the block stays aligned for
// anything.
struct alignas(max_align_t) ScriptHeap::Header {
  Header* previous;
  Header* next;
};

void ScriptHeap::Link(Header* header) {
  header->previous = nullptr;
  header->next = first_;
  if (first_ != nullptr) first_->previous = header;
  first_ = header;
  ++blocks_;
}

void ScriptHeap::Unlink(Header* header) {
  if (header->previous != nullptr) header->previous->next = header->next;
  else first_ = header->next;
  if (header->next != nullptr) header->next->previous = header->previous;
  --blocks_;
}

void* ScriptHeap::Alloc(void* context, void* block, int size) {
  auto* heap = static_cast<ScriptHeap*>(context);
  Header* old = block == nullptr ? nullptr : static_cast<Header*>(block) - 1;
  if (size <= 0) {
    if (old != nullptr) {
      heap->Unlink(old);
      nfkit::Free(old);
    }
    return nullptr;
  }
  const size_t bytes = sizeof(Header) + static_cast<size_t>(size);
  if (old == nullptr) {
    auto* header = static_cast<Header*>(nfkit::Allocate(bytes));
    if (header == nullptr) return nullptr;
    heap->Link(header);
    return header + 1;
  }
  // The block may move: take it off the list first and put back whichever block survives.
  heap->Unlink(old);
  auto* moved = static_cast<Header*>(nfkit::Reallocate(old, bytes));
  heap->Link(moved != nullptr ? moved : old);
  return moved != nullptr ? moved + 1 : nullptr;
}

void ScriptHeap::FreeAll() {
  while (first_ != nullptr) {
    Header* header = first_;
    Unlink(header);
    nfkit::Free(header);
  }
}

}  // namespace nfkit::script
