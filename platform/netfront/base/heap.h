// The kit's heap account. The application gives the kit a heap limit at start-up; everything of
// note the kit holds (strings, lists, documents, decoded images, display lists, fetch buffers) is
// reserved against it, and released when it is freed. A reservation that would pass the limit
// fails, and the caller reports "no memory" (-6, or a null result).
//
// The blocks themselves come from the C++ heap: the account only decides whether the kit may
// hold more. The kit runs on one thread, so the account takes no lock.
//
//   if (!nfkit::Heap::Kit().Reserve(n)) return NF_E_NOMEMORY;   // a size the kit estimates
//   ...
//   nfkit::Heap::Kit().Release(n);
//
//   char* p = static_cast<char*>(nfkit::Allocate(n));          // a block that carries its size
//   nfkit::Free(p);
//
//   nfkit::KitPtr<Thing> thing(nfkit::New<Thing>(args));         // null past the limit
//   std::vector<int, nfkit::KitAllocator<int>> v;               // throws std::bad_alloc past it
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <new>
#include <utility>

namespace nfkit {

class Heap {
 public:
  // The one account of the kit.
  static Heap& Kit();

  // Takes `bytes` against the limit: false, and nothing taken, when the total would pass it.
  bool Reserve(int64_t bytes);
  void Release(int64_t bytes);

  // 0 or less: no limit (the state before start-up and after shutdown).
  void SetLimit(int64_t limit) { limit_ = limit; }
  int64_t Limit() const { return limit_; }
  // What may still be reserved now: up to the limit, or to the ceiling in force (HeapCeiling);
  // INT64_MAX without either.
  int64_t Room() const;
  int64_t InUse() const { return inUse_; }
  int64_t Peak() const { return peak_; }
  void ResetPeak() { peak_ = inUse_; }

 private:
  friend class HeapCeiling;
  friend class HeapCeilingLifted;
  int64_t limit_ = 0;
  int64_t ceiling_ = 0;  // 0: none
  int64_t inUse_ = 0;
  int64_t peak_ = 0;
};

// A lower limit for what is reserved while it lives (the lower of it and any ceiling already in
// force holds): the work of the page shown runs under one, so that the room the next page needs
// to arrive stays free (see page/document_budget.h). 0 or less sets none.
class HeapCeiling {
 public:
  explicit HeapCeiling(int64_t ceiling) : saved_(Heap::Kit().ceiling_) {
    int64_t& current = Heap::Kit().ceiling_;
    if (ceiling > 0 && (current <= 0 || ceiling < current)) current = ceiling;
  }
  ~HeapCeiling() { Heap::Kit().ceiling_ = saved_; }
  HeapCeiling(const HeapCeiling&) = delete;
  HeapCeiling& operator=(const HeapCeiling&) = delete;

 private:
  int64_t saved_;
};

// A block of `bytes` reserved against the account; null past the limit or when the system has
// no memory. Free releases the same amount.
void* Allocate(size_t bytes);
void Free(void* block);
// Like realloc: the old block stays valid when this fails (null).
void* Reallocate(void* block, size_t bytes);

// Bytes held against the account for as long as the object lives, resized as what it stands for
// grows (a parsed document, a decoded image).
class Reservation {
 public:
  Reservation() = default;
  ~Reservation() { Heap::Kit().Release(bytes_); }
  Reservation(const Reservation&) = delete;
  Reservation& operator=(const Reservation&) = delete;

  // Holds `bytes` in place of what it held: false, and the old amount kept, past the limit.
  bool Resize(int64_t bytes);
  int64_t Bytes() const { return bytes_; }

 private:
  int64_t bytes_ = 0;
};

// An object on the kit heap: null past the limit. Delete destroys and frees it.
template <class T, class... Args>
T* New(Args&&... args) {
  void* block = Allocate(sizeof(T));
  if (block == nullptr) return nullptr;
  try {
    return new (block) T(std::forward<Args>(args)...);
  } catch (...) {
    Free(block);
    throw;
  }
}
template <class T>
void Delete(T* object) {
  if (object == nullptr) return;
  object->~T();
  Free(object);
}
struct KitDeleter {
  template <class T>
  void operator()(T* object) const {
    Delete(object);
  }
};
template <class T>
using KitPtr = std::unique_ptr<T, KitDeleter>;

// For standard containers whose memory the kit accounts; past the limit it throws
// std::bad_alloc, which the kit catches at its edges and reports as "no memory".
template <class T>
struct KitAllocator {
  using value_type = T;
  KitAllocator() noexcept = default;
  template <class U>
  KitAllocator(const KitAllocator<U>&) noexcept {}

  T* allocate(size_t n) {
    if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    void* block = Allocate(n * sizeof(T));
    if (block == nullptr) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* p, size_t) noexcept { Free(p); }

  template <class U>
  bool operator==(const KitAllocator<U>&) const noexcept {
    return true;
  }
};

// No ceiling while it lives, only the limit: for what may use the room a ceiling keeps free.
class HeapCeilingLifted {
 public:
  HeapCeilingLifted() : saved_(Heap::Kit().ceiling_) { Heap::Kit().ceiling_ = 0; }
  ~HeapCeilingLifted() { Heap::Kit().ceiling_ = saved_; }
  HeapCeilingLifted(const HeapCeilingLifted&) = delete;
  HeapCeilingLifted& operator=(const HeapCeilingLifted&) = delete;

 private:
  int64_t saved_;
};

}  // namespace nfkit
