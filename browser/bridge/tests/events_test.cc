// The event queue as Java takes it: order, texts, and no event lost when Java cannot make one.
#include <gtest/gtest.h>

#include "browser/bridge/event_queue.h"
#include "browser/bridge/tests/browser_fixture.h"

namespace nfbridge::testing {
namespace {

class EventsTest : public BrowserTest {};

TEST_F(EventsTest, EmptyQueueGivesNull) {
  ASSERT_TRUE(Start());
  EXPECT_FALSE(GetEvents().has_value());
}

TEST_F(EventsTest, AllInPostingOrderWithTextsWhole) {
  ASSERT_TRUE(Start());
  // Characters outside the Basic Multilingual Plane, as a server or a page may send them.
  const std::string status = "OK \xF0\x9D\x84\x9E \xF0\x9F\x98\x80";
  NF_PostEvent(13, 0, 0, "low memory");
  NF_PostEvent(11, 1, 0, nullptr);
  NF_PostEvent(22, 200, 0, status.c_str());
  auto events = GetEvents();
  ASSERT_TRUE(events.has_value());
  ASSERT_EQ(events->size(), 3u) << Describe(*events);
  EXPECT_EQ((*events)[0].type, 13);
  EXPECT_EQ((*events)[0].text, "low memory");
  EXPECT_EQ((*events)[1].type, 11);
  EXPECT_EQ((*events)[1].a, 1);
  EXPECT_EQ((*events)[1].text, std::nullopt);
  EXPECT_EQ((*events)[2].a, 200);
  EXPECT_EQ((*events)[2].text, status);
  EXPECT_EQ(NF_GetNumEvents(), 0);
  EXPECT_FALSE(GetEvents().has_value());
}

// Java's factory fails for the second of three events (gives null, or throws): the call gives null,
// leaves no exception behind, and every event stays queued for the next call.
class FailedFactoryTest : public EventsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FailedFactoryTest, LosesNothing) {
  UseBrowserClass("com/tessar/browser/testing/FailingEventBrowser");
  ASSERT_TRUE(Start());
  NF_PostEvent(7, 1, 0, nullptr);
  NF_PostEvent(9, 0, 0, nullptr);
  NF_PostEvent(22, 404, 0, "Not Found");
  Void("failEventAt", "(IZ)V", 2, GetParam() ? JNI_TRUE : JNI_FALSE);
  EXPECT_FALSE(GetEvents().has_value());
  EXPECT_EQ(NF_GetNumEvents(), 3);
  Void("failEventAt", "(IZ)V", -1, JNI_FALSE);
  auto events = GetEvents();
  ASSERT_TRUE(events.has_value());
  ASSERT_EQ(events->size(), 3u);
  EXPECT_EQ((*events)[0].type, 7);
  EXPECT_EQ((*events)[1].type, 9);
  EXPECT_EQ((*events)[2].text, "Not Found");
}

INSTANTIATE_TEST_SUITE_P(NullOrThrown, FailedFactoryTest, ::testing::Bool());

// Many events at once: each Java object's local reference is let go in the loop (-Xcheck:jni
// warns when a native holds more than it asked for).
TEST_F(EventsTest, ManyEventsInOneCall) {
  ASSERT_TRUE(Start());
  constexpr int kCount = 2000;
  for (int i = 0; i < kCount; ++i) NF_PostEvent(22, 200 + i % 300, i, "text");
  auto events = GetEvents();
  ASSERT_TRUE(events.has_value());
  ASSERT_EQ(events->size(), static_cast<size_t>(kCount));
  EXPECT_EQ(events->back().b, kCount - 1);
}

}  // namespace
}  // namespace nfbridge::testing
