// What a page holds against the kit's heap limit: document text, decoded images, display lists
// and an estimate of the layout engine's document. Every reservation is released by the holder
// (a HeapHold) when what it covers is freed.
//
//   HeapHold hold;
//   if (!hold.Resize(bytes)) return NoMemory();   // the limit would be passed: nothing reserved
//
// The account itself is the kit's one heap account; until the kit's core provides it, the seam
// below keeps a process-wide count (the page is single-threaded, as the whole kit is).
#pragma once

#include <stdint.h>

namespace nfkit::page {

// Reserves `bytes` more; false (and nothing reserved) when the limit would be passed.
bool ReserveHeap(int64_t bytes);
void ReleaseHeap(int64_t bytes);
// Bytes reserved through this seam now.
int64_t HeapReserved();
// The limit the seam enforces; negative: none. Set by whoever starts the kit (and by tests).
void SetHeapLimit(int64_t bytes);

// One reservation that follows the size of what it covers.
class HeapHold {
 public:
  HeapHold() = default;
  ~HeapHold() { ReleaseHeap(bytes_); }
  HeapHold(const HeapHold&) = delete;
  HeapHold& operator=(const HeapHold&) = delete;

  // Makes the reservation `bytes`. Growing past the limit fails and keeps the old size.
  bool Resize(int64_t bytes);
  void Clear() { Resize(0); }
  int64_t bytes() const { return bytes_; }

 private:
  int64_t bytes_ = 0;
};

}  // namespace nfkit::page
