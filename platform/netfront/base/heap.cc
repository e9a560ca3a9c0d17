/*
 * Keeps the kit's single heap account and hands out blocks charged to it. Allocate, Free and
 * Reallocate put a size header of alignof(max_align_t) bytes before the block the caller sees, and
 * charge the account for header plus body, so Free can release what was taken without being told a
 * size. Reserve checks Room, the lower of limit and ceiling less what is in use. Reservation keeps
 * its own running amount in step with the account through Reserve and Release.
 */
#include "platform/netfront/base/heap.h"

#include <stdlib.h>

#include <algorithm>

namespace nfkit {
namespace {

// Each block starts with its size, in a header as large as the strictest alignment, so that what
// follows it is aligned for anything.
constexpr size_t kHeader = alignof(max_align_t);

void* Body(void* raw) { return static_cast<char*>(raw) + kHeader; }
void* Raw(void* body) { return static_cast<char*>(body) - kHeader; }
size_t& SizeOf(void* raw) { return *static_cast<size_t*>(raw); }

}  // namespace

Heap& Heap::Kit() {
  static Heap heap;
  return heap;
}

int64_t Heap::Room() const {
  int64_t room = INT64_MAX;
  // Example: limit 1000, ceiling 600 and 700 in use give room min(300, -100), which is then
  // clamped to 0.
  if (limit_ > 0) room = limit_ - inUse_;
  if (ceiling_ > 0) room = std::min(room, ceiling_ - inUse_);
  return std::max<int64_t>(room, 0);
}

bool Heap::Reserve(int64_t bytes) {
  if (bytes < 0) return false;
  if (bytes > Room()) return false;
  inUse_ += bytes;
  peak_ = std::max(peak_, inUse_);
  return true;
}

void Heap::Release(int64_t bytes) { inUse_ -= bytes; }

void* Allocate(size_t bytes) {
  if (bytes > SIZE_MAX - kHeader) return nullptr;
  if (!Heap::Kit().Reserve(static_cast<int64_t>(bytes + kHeader))) return nullptr;
  void* raw = malloc(bytes + kHeader);
  if (raw == nullptr) {
    Heap::Kit().Release(static_cast<int64_t>(bytes + kHeader));
    return nullptr;
  }
  SizeOf(raw) = bytes;
  return Body(raw);
}

void Free(void* block) {
  if (block == nullptr) return;
  void* raw = Raw(block);
  Heap::Kit().Release(static_cast<int64_t>(SizeOf(raw) + kHeader));
  free(raw);
}

void* Reallocate(void* block, size_t bytes) {
  if (block == nullptr) return Allocate(bytes);
  if (bytes > SIZE_MAX - kHeader) return nullptr;
  void* raw = Raw(block);
  size_t old = SizeOf(raw);
  // Only the change in the body is charged, because the header was counted when the block was
  // first allocated.
  int64_t growth = static_cast<int64_t>(bytes) - static_cast<int64_t>(old);
  if (growth > 0 && !Heap::Kit().Reserve(growth)) return nullptr;
  void* moved = realloc(raw, bytes + kHeader);
  if (moved == nullptr) {
    if (growth > 0) Heap::Kit().Release(growth);
    return nullptr;
  }
  if (growth < 0) Heap::Kit().Release(-growth);
  SizeOf(moved) = bytes;
  return Body(moved);
}

bool Reservation::Resize(int64_t bytes) {
  if (bytes < 0) return false;
  if (bytes > bytes_ && !Heap::Kit().Reserve(bytes - bytes_)) return false;
  if (bytes < bytes_) Heap::Kit().Release(bytes_ - bytes);
  bytes_ = bytes;
  return true;
}

}  // namespace nfkit
