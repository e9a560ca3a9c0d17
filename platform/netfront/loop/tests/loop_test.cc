/*
 * Drives the kit's event loop through the test harness. It covers the started browser's first
 * paint event and what painting it leaves on the screen, the merging and clipping of invalid
 * areas, and painting on demand through ProcessEvent and FlushPaintEventX. It also checks that an
 * inactive browser paints nothing and that an idle pass neither allocates nor reads the clock. A
 * last test steps Timers alone across the wrap of the millisecond tick.
 */
#include <gtest/gtest.h>

#include "platform/netfront/app/tests/kit_test_support.h"
#include "platform/netfront/loop/timers.h"

namespace nfkit::testing {
namespace {

class LoopTest : public KitTest {
 protected:
  TWaveEvent NextEvent() {
    TWaveEvent event{};
    EXPECT_EQ(TWave_Event_GetNextEvent(&app_, &event, 0), 1);
    return event;
  }
  void ExpectNoEvent() {
    TWaveEvent event{};
    EXPECT_EQ(TWave_Event_GetNextEvent(&app_, &event, 0), 0);
  }
  // Blackening first lets DarkPixels show which pixels a paint rewrote.
  static void Blacken(const TRect& r) {
    for (int32_t y = r.y; y < r.y + r.height; ++y) {
      for (int32_t x = r.x; x < r.x + r.width; ++x) screenawt::testing::SetPixel(x, y, 0);
    }
  }
};

TEST_F(LoopTest, TheShownWindowIsPaintedThroughOnePaintEvent) {
  Start();
  Blacken(TRect{0, 0, kWidth, kHeight});
  TWaveEvent event = NextEvent();
  EXPECT_EQ(event.type, TWAVE_EVENT_PAINT);
  // The frame the browser started in (1200 x 1200) and the screen it was then given.
  EXPECT_EQ(event.x, 0);
  EXPECT_EQ(event.y, 0);
  EXPECT_EQ(event.width, 1200);
  EXPECT_EQ(event.height, 1200);
  EXPECT_EQ(event.code, 0);
  EXPECT_EQ(TWave_Event_DeliverEvent(&app_, &event), 0);
  EXPECT_EQ(DarkPixels(TRect{0, 0, kWidth, kHeight}), 0);  // an empty pane is white
  ExpectNoEvent();
  EXPECT_EQ(lib_->progressProc(lib_), -1);
}

TEST_F(LoopTest, InvalidAreasMergeAndStayInsideTheFrame) {
  Start();
  TRect frame{10, 20, 300, 400};
  TBrowserCompo_Reshape(compo_, &frame);
  TWaveEvent event = NextEvent();
  TWave_Event_DeliverEvent(&app_, &event);
  ExpectNoEvent();
  TBrowserPane* pane = Pane();
  EXPECT_EQ(pane->visibleWidth, 300);
  EXPECT_EQ(pane->visibleHeight, 400);

  TRect a{5, 5, 10, 10};      // window coordinates
  TRect b{290, 390, 50, 50};  // reaches past the frame
  TWnd_InvalRectX(windowCompo_, &a);
  TWnd_InvalRectX(windowCompo_, &b);
  event = NextEvent();
  EXPECT_EQ(event.type, TWAVE_EVENT_PAINT);
  // a moves by the frame's (10, 20) to (15, 25, 10, 10). b moves to (300, 410, 50, 50) and is cut
  // at the frame's right and bottom edges, 310 and 420. The union therefore spans 15 to 310 across
  // and 25 to 420 down.
  EXPECT_EQ(event.x, 15);
  EXPECT_EQ(event.y, 25);
  EXPECT_EQ(event.width, 310 - 15);
  EXPECT_EQ(event.height, 420 - 25);

  // Painting outside the frame leaves the screen alone.
  Blacken(TRect{0, 0, kWidth, kHeight});
  TWaveEvent whole{TWAVE_EVENT_PAINT, 0, 0, kWidth, kHeight, 0, 0, 0};
  EXPECT_EQ(TNetFront_ProcessEvent(&app_, &whole), 0);
  // Only the frame is repainted; columns 0 to 9, and from 310 on, stay black over the full height.
  EXPECT_EQ(DarkPixels(frame), 0);
  EXPECT_EQ(DarkPixels(TRect{0, 0, 10, kHeight}), 10 * kHeight);
  EXPECT_EQ(DarkPixels(TRect{310, 0, kWidth - 310, kHeight}), (kWidth - 310) * kHeight);
}

TEST_F(LoopTest, ProcessingAndFlushingPaintNowAndClearTheInvalidArea) {
  Start();
  TWaveEvent event = NextEvent();
  TWave_Event_DeliverEvent(&app_, &event);

  TRect part{100, 100, 50, 50};
  TWnd_InvalRectX(windowCompo_, &part);
  TWaveEvent viewport{TWAVE_EVENT_PAINT, 0, 0, kWidth, kHeight, 0, 0, 0};
  Blacken(part);
  EXPECT_EQ(TNetFront_ProcessEvent(&app_, &viewport), 0);
  EXPECT_EQ(DarkPixels(part), 0);
  // The viewport paint contained the invalid part, so the invalid area was cleared and no paint
  // event remains.
  ExpectNoEvent();  // the paint covered what was invalid

  TWnd_InvalRectX(windowCompo_, &part);
  Blacken(part);
  TWave_Event_FlushPaintEventX(TWnd_ScreenX(windowCompo_), 1);
  EXPECT_EQ(DarkPixels(part), 0);
  ExpectNoEvent();

  // An event of type 0 is accepted; an unknown type gives a non-zero result.
  TWaveEvent nil{};
  EXPECT_EQ(TNetFront_ProcessEvent(&app_, &nil), 0);
  TWaveEvent unknown{77, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_NE(TNetFront_ProcessEvent(&app_, &unknown), 0);
}

TEST_F(LoopTest, AnInactiveBrowserPaintsNothing) {
  // The browser is set up by hand without Start; flushing then leaves every blackened pixel black.
  ASSERT_EQ(TNetFront_Initialize(&app_, heap_.data(), kHeapLimit, 1, 3), 0);
  TRect start{0, 0, kWidth, kHeight};
  lib_ = TNetFront_BrowserLib_New(&app_, &start, &compo_);
  windowCompo_ = TBrowserLib_NewWindowCompo(lib_, compo_, nullptr);
  Blacken(start);
  TWave_Event_FlushPaintEventX(TWnd_ScreenX(windowCompo_), 1);
  EXPECT_EQ(DarkPixels(start), kWidth * kHeight);
}

TEST_F(LoopTest, AnIdlePassTakesNothingFromTheHeapAndReadsNoClock) {
  Start();
  Settle();
  FakeClock clock;
  int64_t heap = NetFrontTesting_HeapInUse();
  int32_t waits = 0;
  for (int i = 0; i < 1000; ++i) {
    TWaveEvent event{};
    waits += TWave_Event_GetNextEvent(&app_, &event, 0);
    waits += lib_->progressProc(lib_);
  }
  // Each pass adds 0 from GetNextEvent (no event) and -1 from progressProc, so 1000 passes give
  // -1000.
  EXPECT_EQ(waits, -1000);
  EXPECT_EQ(NetFrontTesting_HeapInUse(), heap);
  EXPECT_EQ(FakeClock::reads, 0);
}

TEST(TimersTest, DueTimersRunInOrderAcrossTheTickWrap) {
  nfkit::loop::Timers timers;
  std::vector<int> ran;
  auto after = [](int32_t tick, int32_t ms) {
    return static_cast<int32_t>(static_cast<uint32_t>(tick) + static_cast<uint32_t>(ms));
  };
  // now + 6 is INT32_MIN, so the timers due 10 and 20 ms later have negative ticks past the wrap.
  const int32_t now = INT32_MAX - 5;  // the tick wraps 6 ms later
  int32_t late = timers.Add(now, 20, [&] { ran.push_back(2); });
  int32_t soon = timers.Add(now, 10, [&] { ran.push_back(1); });
  int32_t cancelled = timers.Add(now, 1, [&] { ran.push_back(9); });
  timers.Cancel(cancelled);
  EXPECT_EQ(timers.WaitFrom(now), 10);
  EXPECT_EQ(timers.TakeDue(after(now, 9)), 0);
  int32_t later = after(now, 25);  // past the wrap
  // At 25 ms both are due; the one due at 10 ms comes out first.
  EXPECT_EQ(timers.TakeDue(later), soon);
  EXPECT_EQ(timers.WaitFrom(later), 0);  // the other one is due too
  EXPECT_EQ(timers.TakeDue(later), late);
  EXPECT_EQ(timers.TakeDue(later), 0);  // each is handed out once
  EXPECT_EQ(timers.WaitFrom(later), -1);
  // The run order is the caller's: late runs before soon here, and a second Run of soon finds
  // nothing.
  EXPECT_TRUE(timers.Run(late));
  EXPECT_TRUE(timers.Run(soon));
  EXPECT_FALSE(timers.Run(soon));
  EXPECT_EQ(ran, (std::vector<int>{2, 1}));
  EXPECT_TRUE(timers.Empty());
}

}  // namespace
}  // namespace nfkit::testing
