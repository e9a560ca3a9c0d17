// A coroutine on the kit's own thread: a body that runs on a stack of its own and can suspend
// itself back to whoever resumed it, to go on later from the same point. Page scripts run on one,
// so that a script waiting for a dialog answer leaves the kit's loop free.
//
//   Coroutine co;
//   if (!co.Start(&Body, arg)) return NF_E_NOMEMORY;   // maps the stack, runs nothing yet
//   co.Resume();                   // runs Body until it calls co.Suspend() (or returns)
//   ...                            // later, on any pass of the loop:
//   co.Resume();                   // Body goes on after its Suspend()
//
// The stack is mapped with an inaccessible guard page below it, so that an overflow faults
// instead of overwriting memory. Destroying a coroutine whose body is suspended abandons it:
// nothing on its stack is unwound, so the body must keep nothing there that owns a resource.
// AddressSanitizer is told of every switch between the stacks.
#pragma once

#include <stddef.h>
#include <ucontext.h>

#include "platform/netfront/base/heap.h"

namespace nfkit::script {

class Coroutine {
 public:
  using Body = void (*)(void* arg);
  static constexpr size_t kDefaultStackSize = 256 * 1024;

  Coroutine() = default;
  ~Coroutine();
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;

  // Maps a stack of `stackSize` bytes (accounted on the kit heap) for `body`. False, and nothing
  // held, when the memory cannot be had. Only once per coroutine.
  bool Start(Body body, void* arg, size_t stackSize = kDefaultStackSize);
  // From outside the body: runs it until it suspends or returns. Not after it returned.
  void Resume();
  // From inside the body: back to the caller of Resume.
  void Suspend();

  bool Started() const { return stack_ != nullptr; }
  // The lowest address of the body's stack (above the guard page); null before Start.
  const char* StackBottom() const { return stack_; }
  bool Running() const { return running_; }
  bool Finished() const { return finished_; }
  // The deepest the body's stack has been, in bytes (for tests of what scripts need).
  size_t StackHighWater() const;

 private:
  static void Entry(unsigned int high, unsigned int low);
  bool MakeContext();

  Body body_ = nullptr;
  void* arg_ = nullptr;
  ucontext_t caller_{};
  ucontext_t self_{};
  char* mapping_ = nullptr;
  size_t mappingSize_ = 0;
  char* stack_ = nullptr;  // the usable part, above the guard page
  size_t stackSize_ = 0;
  Reservation reservation_;
  bool running_ = false;
  bool finished_ = false;
  // AddressSanitizer's view of the two stacks (unused without it).
  void* fakeStack_ = nullptr;
  const void* callerBottom_ = nullptr;
  size_t callerSize_ = 0;
};

}  // namespace nfkit::script
