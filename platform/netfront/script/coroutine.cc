#include "platform/netfront/script/coroutine.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NFKIT_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define NFKIT_ASAN 1
#endif

#ifdef NFKIT_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace nfkit::script {
namespace {

// A byte the fresh stack is filled with, so that the depth it was used to can be read back.
constexpr unsigned char kUnused = 0xA5;

#ifdef NFKIT_ASAN
void StartSwitch(void** fakeStack, const void* bottom, size_t size) {
  __sanitizer_start_switch_fiber(fakeStack, bottom, size);
}
void FinishSwitch(void* fakeStack, const void** bottom, size_t* size) {
  __sanitizer_finish_switch_fiber(fakeStack, bottom, size);
}
// Frames abandoned on the stack leave their red zones poisoned; memory mapped later at the same
// addresses must not inherit them.
void ForgetStack(char* stack, size_t size) { __asan_unpoison_memory_region(stack, size); }
#else
void StartSwitch(void**, const void*, size_t) {}
void FinishSwitch(void*, const void**, size_t*) {}
void ForgetStack(char*, size_t) {}
#endif

}  // namespace

Coroutine::~Coroutine() {
  if (mapping_ == nullptr) return;
  ForgetStack(stack_, stackSize_);
  munmap(mapping_, mappingSize_);
}

bool Coroutine::Start(Body body, void* arg, size_t stackSize) {
  if (mapping_ != nullptr || body == nullptr) return false;
  const long pageSize = sysconf(_SC_PAGESIZE);
  const size_t page = pageSize > 0 ? static_cast<size_t>(pageSize) : 4096;
  stackSize = (stackSize + page - 1) / page * page;
  if (stackSize == 0 || stackSize > SIZE_MAX - page) return false;
  if (!reservation_.Resize(static_cast<int64_t>(stackSize + page))) return false;

  void* mapping =
      mmap(nullptr, stackSize + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) {
    reservation_.Resize(0);
    return false;
  }
  mapping_ = static_cast<char*>(mapping);
  mappingSize_ = stackSize + page;
  stackSize_ = stackSize;
  // The stack grows down: the guard page lies below it. The fill comes before makecontext, which
  // writes the frame that Entry returns through (and that unwinders stop at) at the stack's top.
  const bool guarded = mprotect(mapping_, page, PROT_NONE) == 0;
  if (guarded) memset(mapping_ + page, kUnused, stackSize_);
  if (!guarded || !MakeContext()) {
    munmap(mapping_, mappingSize_);
    mapping_ = nullptr;
    stackSize_ = 0;
    reservation_.Resize(0);
    return false;
  }
  stack_ = mapping_ + page;

  body_ = body;
  arg_ = arg;
  return true;
}

// Apart from Start: getcontext returns twice, which no variable of the caller should see.
bool Coroutine::MakeContext() {
  if (getcontext(&self_) != 0) return false;
  self_.uc_stack.ss_sp = mapping_ + (mappingSize_ - stackSize_);
  self_.uc_stack.ss_size = stackSize_;
  self_.uc_link = &caller_;
  // makecontext passes int arguments only: the coroutine's address goes in two halves.
  const uintptr_t self = reinterpret_cast<uintptr_t>(this);
  makecontext(&self_, reinterpret_cast<void (*)()>(&Coroutine::Entry), 2,
              static_cast<unsigned int>(static_cast<uint64_t>(self) >> 32),
              static_cast<unsigned int>(self & 0xffffffffu));
  return true;
}

void Coroutine::Entry(unsigned int high, unsigned int low) {
  auto* co = reinterpret_cast<Coroutine*>((static_cast<uintptr_t>(high) << 32) | low);
  FinishSwitch(nullptr, &co->callerBottom_, &co->callerSize_);
  co->body_(co->arg_);
  co->finished_ = true;
  co->running_ = false;
  // This stack ends here: uc_link takes the thread back to the last Resume.
  StartSwitch(nullptr, co->callerBottom_, co->callerSize_);
}

void Coroutine::Resume() {
  if (stack_ == nullptr || running_ || finished_) return;
  running_ = true;
  void* callerFakeStack = nullptr;
  StartSwitch(&callerFakeStack, stack_, stackSize_);
  swapcontext(&caller_, &self_);
  FinishSwitch(callerFakeStack, nullptr, nullptr);
}

void Coroutine::Suspend() {
  if (!running_) return;
  running_ = false;
  StartSwitch(&fakeStack_, callerBottom_, callerSize_);
  swapcontext(&self_, &caller_);
  FinishSwitch(fakeStack_, &callerBottom_, &callerSize_);
}

// Reads below live frames, whose red zones AddressSanitizer keeps poisoned.
__attribute__((no_sanitize_address)) size_t Coroutine::StackHighWater() const {
  size_t untouched = 0;
  while (untouched < stackSize_ && static_cast<unsigned char>(stack_[untouched]) == kUnused) {
    ++untouched;
  }
  return stackSize_ - untouched;
}

}  // namespace nfkit::script
