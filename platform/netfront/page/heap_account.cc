/*
 * Keeps one process-wide count of reserved bytes against an optional limit; each HeapHold moves
 * its own share of that count as its size changes.
 */
#include "platform/netfront/page/heap_account.h"

namespace nfkit::page {
namespace {

int64_t g_reserved = 0;
// Negative means no limit, the starting state.
int64_t g_limit = -1;

}  // namespace

bool ReserveHeap(int64_t bytes) {
  if (bytes <= 0) return true;
  if (g_limit >= 0 && bytes > g_limit - g_reserved) return false;
  g_reserved += bytes;
  return true;
}

void ReleaseHeap(int64_t bytes) {
  if (bytes <= 0) return;
  // Releasing more than is reserved leaves the count at zero.
  g_reserved = bytes > g_reserved ? 0 : g_reserved - bytes;
}

int64_t HeapReserved() { return g_reserved; }

void SetHeapLimit(int64_t bytes) { g_limit = bytes; }

bool HeapHold::Resize(int64_t bytes) {
  if (bytes < 0) bytes = 0;
  if (bytes > bytes_) {
    if (!ReserveHeap(bytes - bytes_)) return false;
  } else {
    ReleaseHeap(bytes_ - bytes);
  }
  bytes_ = bytes;
  return true;
}

}  // namespace nfkit::page
