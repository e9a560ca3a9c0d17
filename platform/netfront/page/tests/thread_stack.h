// Runs test work on a thread whose stack is as small as the device gives its Java threads, so
// that a page which would recurse too deep crashes the test instead of passing on the 8 MB of a
// test runner's main thread.
#pragma once

#include <gtest/gtest.h>
#include <pthread.h>
#include <stddef.h>

#include <functional>

namespace nfkit::page::testing {

constexpr size_t kJavaThreadStack = 1 << 20;

// Runs `work` on a thread of its own whose stack is `stackBytes`, and waits for it.
inline void OnThreadWithStack(size_t stackBytes, const std::function<void()>& work) {
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, stackBytes), 0);
  pthread_t thread;
  auto run = [](void* job) -> void* {
    (*static_cast<const std::function<void()>*>(job))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

}  // namespace nfkit::page::testing
