// Lists of fixed-size records, each copied into a node of its own on the kit heap.
#include <string.h>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/include/app/nf_base.h"

namespace {

// A node's block: the record's size, the links, then the record, each part aligned for anything,
// so that TBag_GetSpec can copy a record without its list.
constexpr size_t kAlign = alignof(max_align_t);
// Node layout is size word, then links rounded up to kAlign, then the record. A node pointer
// points just past the size word, so the size sits at node - kSizeWord and the record at node +
// kLinks.
constexpr size_t kSizeWord = kAlign;
constexpr size_t kLinks = (sizeof(TListNode) + kAlign - 1) & ~(kAlign - 1);

void* SpecOf(const TListNode* node) {
  return const_cast<char*>(reinterpret_cast<const char*>(node) + kLinks);
}
int32_t& SpecSizeOf(const TListNode* node) {
  return *reinterpret_cast<int32_t*>(const_cast<char*>(reinterpret_cast<const char*>(node)) -
                                     kSizeWord);
}

}  // namespace

extern "C" {

int32_t TSpecList_Initialize(TSpecList* list, int32_t specSize) {
  if (list == nullptr || specSize < 0) return NF_E_FAILED;
  *list = TSpecList{nullptr, nullptr, specSize, 0};
  return NF_OK;
}

void TSpecList_Empty(TSpecList* list) {
  if (list == nullptr) return;
  while (list->head != nullptr) TList_Remove(list, list->head);
}

void TSpecList_Finalize(TSpecList* list) {
  if (list == nullptr) return;
  TSpecList_Empty(list);
  // With the size at zero, a later insert copies no record bytes and accepts a null spec.
  list->specSize = 0;
}

int32_t TSpecList_InsertBefore(TSpecList* list, const void* spec, TListNode* before) {
  if (list == nullptr || (spec == nullptr && list->specSize > 0)) return NF_E_FAILED;
  // Size word, links and record come in one block, so the single Free in TList_Remove releases the
  // whole node.
  void* block = nfkit::Allocate(kSizeWord + kLinks + static_cast<size_t>(list->specSize));
  if (block == nullptr) return NF_E_NOMEMORY;
  auto* node = reinterpret_cast<TListNode*>(static_cast<char*>(block) + kSizeWord);
  SpecSizeOf(node) = list->specSize;
  if (list->specSize > 0) memcpy(SpecOf(node), spec, static_cast<size_t>(list->specSize));
  node->next = before;
  // A null `before` appends at the tail; otherwise the node takes the place of `before`, and a
  // node with no predecessor becomes the head.
  node->prev = before != nullptr ? before->prev : list->tail;
  if (node->prev != nullptr) {
    node->prev->next = node;
  } else {
    list->head = node;
  }
  if (before != nullptr) {
    before->prev = node;
  } else {
    list->tail = node;
  }
  ++list->count;
  return NF_OK;
}

TListNode* TSpecList_Head(const TSpecList* list) { return list == nullptr ? nullptr : list->head; }

// The list itself is not consulted: the node's own link gives the next, which is null after the
// tail.
TListNode* TSpecList_Next(const TSpecList*, const TListNode* node) {
  return node == nullptr ? nullptr : node->next;
}

TListNode* TSpecList_At(const TSpecList* list, int32_t index) {
  if (list == nullptr) return nullptr;
  // Non-negative indexes count from the head, negative ones from the tail: -1 is the tail and -2
  // the node before it; an index past either end gives null.
  if (index >= 0) {
    TListNode* node = list->head;
    for (int32_t i = 0; node != nullptr && i < index; ++i) node = node->next;
    return node;
  }
  TListNode* node = list->tail;
  for (int32_t i = -1; node != nullptr && i > index; --i) node = node->prev;
  return node;
}

int32_t TSpecList_Count(const TSpecList* list) { return list == nullptr ? 0 : list->count; }

void* TBag_Spec(TListNode* node) { return node == nullptr ? nullptr : SpecOf(node); }

void TBag_GetSpec(const TListNode* node, void* out) {
  if (node == nullptr || out == nullptr) return;
  memcpy(out, SpecOf(node), static_cast<size_t>(SpecSizeOf(node)));
}

void TList_Remove(TSpecList* list, TListNode* node) {
  if (list == nullptr || node == nullptr) return;
  if (node->prev != nullptr) {
    node->prev->next = node->next;
  } else {
    list->head = node->next;
  }
  if (node->next != nullptr) {
    node->next->prev = node->prev;
  } else {
    list->tail = node->prev;
  }
  --list->count;
  // The block began kSizeWord bytes before the node, as TSpecList_InsertBefore allocated it.
  nfkit::Free(reinterpret_cast<char*>(node) - kSizeWord);
}

}  // extern "C"
