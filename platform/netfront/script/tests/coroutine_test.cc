#include "platform/netfront/script/coroutine.h"

#include <execinfo.h>
#include <gtest/gtest.h>

namespace nfkit::script {
namespace {

struct BodyRun {
  Coroutine* co = nullptr;
  int steps = 0;
  int frames = 0;
};

// A body that comes back once through Suspend and then returns.
void SuspendOnceThenReturn(void* arg) {
  auto* run = static_cast<BodyRun*>(arg);
  ++run->steps;
  run->co->Suspend();
  ++run->steps;
}

TEST(CoroutineTest, BodyThatReturnsHandsTheThreadBackToResume) {
  Coroutine co;
  BodyRun run{&co};
  ASSERT_TRUE(co.Start(&SuspendOnceThenReturn, &run));
  co.Resume();
  EXPECT_EQ(run.steps, 1);
  EXPECT_FALSE(co.Finished());
  co.Resume();  // the body returns: the thread comes back here through the context's link
  EXPECT_EQ(run.steps, 2);
  EXPECT_TRUE(co.Finished());
  EXPECT_FALSE(co.Running());
}

// What a sanitizer's report does on a fault inside a page script: walk the stack with the
// unwinder, which reads the return address makecontext left at the top of the stack.
void CountFrames(void* arg) {
  auto* run = static_cast<BodyRun*>(arg);
  void* frames[256];
  run->frames = backtrace(frames, 256);
}

TEST(CoroutineTest, UnwinderWalksTheBodyStackToItsEnd) {
  Coroutine co;
  BodyRun run{&co};
  ASSERT_TRUE(co.Start(&CountFrames, &run));
  co.Resume();
  EXPECT_TRUE(co.Finished());
  // CountFrames and Entry at least, and the walk stops at the top instead of running on.
  EXPECT_GE(run.frames, 2);
  EXPECT_LT(run.frames, 256);
}

}  // namespace
}  // namespace nfkit::script
