// A page load as Java sees it: the events in their order, the page-ready point (at once, early in
// simple view, or forced after the idle limit), the title, and a held navigation.
#include <gtest/gtest.h>

#include <chrono>

#include "browser/bridge/bridge_state.h"
#include "browser/bridge/page_ready.h"
#include "browser/bridge/tests/browser_fixture.h"
#include "browser/bridge/tests/support/png_image.h"
#include "common/jni/scoped_local_ref.h"
#include "platform/netfront/testing/netfront_testing.h"

namespace nfbridge::testing {
namespace {

using tessar::jni::ScopedLocalRef;
using tessar::testing::HttpServer;

class PageLoadTest : public BrowserTest {};

TEST_F(PageLoadTest, EventsOfALoadInOrder) {
  ServePage("/", BandPage("Order", 1000, 0, 100));
  ASSERT_TRUE(Start());
  std::vector<JavaEvent> events = LoadPage(server_.Url("/"));
  events = [&] {
    std::vector<JavaEvent> after = Settle();
    events.insert(events.end(), after.begin(), after.end());
    return events;
  }();
  SCOPED_TRACE(Describe(events));
  ASSERT_FALSE(events.empty());
  // Loading starts first and ends once; the status line and the title come in between.
  EXPECT_EQ(events[0].type, kLoading);
  EXPECT_EQ(events[0].a, 1);
  ASSERT_EQ(OfType(events, kLoading).size(), 2u);
  const int ended = IndexOf(events, kLoading, 0);
  const int status = IndexOf(events, kHttpStatus, 200);
  ASSERT_GE(status, 0);
  EXPECT_LT(status, ended);
  EXPECT_EQ(events[static_cast<size_t>(status)].text, "OK");
  const int title = IndexOf(events, kPaneTitle, 1);
  ASSERT_GE(title, 0);
  EXPECT_LT(title, ended);
  // Then the page is repainted and reported ready, once, at the very end.
  ASSERT_EQ(OfType(events, kPageReady).size(), 1u);
  ASSERT_EQ(events.back().type, kPageReady);
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2].type, kScreenUpdated);
  EXPECT_EQ(events[events.size() - 2].a, Int("getActiveWindow", "()I"));
  EXPECT_GT(IndexOf(events, kScreenUpdated, std::nullopt, static_cast<size_t>(ended)), ended);
  EXPECT_EQ(IndexOf(events, kSimpleViewReady), -1);
  EXPECT_EQ(IndexOf(events, kSecurity, 1), -1);
}

TEST_F(PageLoadTest, NoAddressOpensTheStartPage) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Bool("gotoURL", "(Ljava/lang/String;)Z", nullptr));
  PumpUntil([](const std::vector<JavaEvent>& events) { return IndexOf(events, kPageReady) >= 0; });
  EXPECT_EQ(Url(), "about:blank");
}

TEST_F(PageLoadTest, TitleOutsideTheBasicPlaneReachesJavaWhole) {
  const std::string title = "Noten \xF0\x9D\x84\x9E und \xF0\x9F\x98\x80 \xE2\x80\x94 Seite";
  ServePage("/music", BandPage(title, 900, 0, 10));
  ASSERT_TRUE(Start());
  EXPECT_EQ(Title(), std::nullopt);
  LoadPage(server_.Url("/music"));
  EXPECT_EQ(Title(), title);
  EXPECT_EQ(Url(), server_.Url("/music"));
}

// Each navigation takes the page's address from the kit and gives it back: the same page loaded
// again and again holds no more of the kit's heap.
TEST_F(PageLoadTest, LoadsLeaveNothingBehindOnTheKitHeap) {
  ServePage("/", BandPage("Again", 900, 0, 100));
  ASSERT_TRUE(Start());
  std::vector<int64_t> held;
  for (int load = 0; load < 4; ++load) {
    LoadPage(server_.Url("/"));
    Settle();
    held.push_back(NetFrontTesting_HeapInUse());
  }
  EXPECT_EQ(held[3], held[1]) << held[0] << " " << held[1] << " " << held[2] << " " << held[3];
}

// While a page comes, the progress of its loading reaches Java as five numbers, each one written
// by the kit; once loaded nothing is pending.
TEST_F(PageLoadTest, LoadingProgressHasFiveNumbers) {
  std::string body = BandPage("Slow", 900, 0, 100);
  body.insert(body.find("</body>"), std::string(64 * 1024, ' '));
  server_.Route("/slow", [body](const HttpServer::Request&) {
    HttpServer::Response slow = HttpServer::Response::Html(body);
    slow.pieceSize = 4096;
    slow.pieceDelay = std::chrono::milliseconds(10);
    return slow;
  });
  ASSERT_TRUE(Start());
  auto numbers = [this]() -> std::optional<std::vector<jint>> {
    ScopedLocalRef<jobjectArray> array(
        env_, static_cast<jobjectArray>(
                  Object("getPageLoadingInfo", "()[Lcom/tessar/browser/NF3_PAGELOADINGINFO;")));
    if (array.get() == nullptr) return std::nullopt;
    EXPECT_EQ(env_->GetArrayLength(array.get()), 1);
    ScopedLocalRef<jobject> info(env_, env_->GetObjectArrayElement(array.get(), 0));
    ScopedLocalRef<jclass> cls(env_, env_->GetObjectClass(info.get()));
    std::vector<jint> values;
    for (const char* name : {"knownContents", "knownReceived", "knownTotal", "unknownContents",
                             "unknownReceived"}) {
      values.push_back(env_->GetIntField(info.get(), env_->GetFieldID(cls.get(), name, "I")));
    }
    return values;
  };
  ScopedLocalRef<jstring> address(env_, JavaString(server_.Url("/slow")));
  Bool("gotoURL", "(Ljava/lang/String;)Z", address.get());
  bool seen_partial = false;
  PumpUntil([&](const std::vector<JavaEvent>& events) {
    const std::optional<std::vector<jint>> now = numbers();
    EXPECT_TRUE(now.has_value());
    if (now) {
      for (jint value : *now) EXPECT_GE(value, 0);
      const std::vector<jint>& n = *now;
      if (n[0] == 1 && n[1] > 0 && n[1] < n[2]) seen_partial = true;
    }
    return IndexOf(events, kPageReady) >= 0;
  });
  EXPECT_TRUE(seen_partial);
  EXPECT_EQ(numbers(), std::vector<jint>(5, 0));
}

// In simple view a long page is ready as soon as its first screen is there, before an image far
// below it has come; the end of loading brings a second ready after a repaint. Without
// opt_earlyready the page is ready only after loading. The same holds for the next page, loaded
// while a long page that is ready shows: the page going away is never reported ready again.
struct EarlyCase {
  const char* earlyready;
  bool early;
};
class EarlyReadyTest : public PageLoadTest, public ::testing::WithParamInterface<EarlyCase> {};

TEST_P(EarlyReadyTest, LongPageInSimpleView) {
  ServePage("/", "<html><head><title>Long</title></head><body style=\"margin:0\">"
                 "<p>First screen</p><div style=\"height:2500px\"></div>"
                 "<img src=\"/late.png\" width=\"40\" height=\"40\"></body></html>");
  server_.Route("/late.png", [](const HttpServer::Request&) {
    HttpServer::Response late = HttpServer::Response::Text(GreyPng(40, 40, 0), "image/png");
    late.pieceSize = 64;
    late.pieceDelay = std::chrono::milliseconds(40);
    return late;
  });
  ASSERT_TRUE(Start({{"opt_earlyready", GetParam().earlyready}}));
  Int("setViewMode", "(ILjava/lang/String;)I", 3, nullptr);  // simple view
  for (const char* load : {"first", "next"}) {
    std::vector<JavaEvent> events = LoadPage(server_.Url("/"));
    Settle();
    SCOPED_TRACE(std::string(load) + " load: " + Describe(events));
    const int ended = IndexOf(events, kLoading, 0);
    const int first_ready = IndexOf(events, kPageReady);
    // Never before the page loaded now shows.
    const int title = IndexOf(events, kPaneTitle);
    ASSERT_GE(title, 0);
    EXPECT_GT(first_ready, title);
    // Each ready is announced for simple view first.
    for (size_t i = 0; i < events.size(); ++i) {
      if (events[i].type == kPageReady) {
        ASSERT_GT(i, 0u);
        EXPECT_EQ(events[i - 1].type, kSimpleViewReady);
      }
    }
    if (GetParam().early) {
      EXPECT_LT(first_ready, ended);
      ASSERT_EQ(OfType(events, kPageReady).size(), 2u);
      const int second = IndexOf(events, kPageReady, std::nullopt, static_cast<size_t>(ended));
      EXPECT_EQ(events[static_cast<size_t>(second) - 2].type, kScreenUpdated);
    } else {
      EXPECT_GT(first_ready, ended);
      EXPECT_EQ(OfType(events, kPageReady).size(), 1u);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Switch, EarlyReadyTest,
                         ::testing::Values(EarlyCase{"1", true}, EarlyCase{"0", false}));

// Once the navigation has finished, the ready is sent at the first pass the kit is idle, or, while
// it stays busy, on the first pass beyond the idle limit, then always after a repaint.
struct IdleCase {
  const char* limit;
  bool busy;
  int ready_pass;  // counted from 1
  bool repaint;
};
class IdleLimitTest : public PageLoadTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleLimitTest, ReadyAfterTheLimit) {
  ServePage("/", BandPage("Busy", 900, 0, 100));
  ASSERT_TRUE(Start({{"pagereadyidlelimit", GetParam().limit}}));
  LoadPage(server_.Url("/"));
  Settle();
  // The kit reports the navigation finished, as at the end of a load.
  const TBrowserStateNotice finished{gNFBridge.window, TBROWSER_STATE_NAVIGATING, 0};
  NF_NotifyStateChange(gNFBridge.lib, &finished);
  const TRect area{0, 0, 10, 10};
  for (int pass = 1; pass <= 20; ++pass) {
    // An invalid area gives the kit a paint event to deliver: a busy pass.
    if (GetParam().busy) TWnd_InvalRectX(gNFBridge.windowCompo, &area);
    Int("progress", "()I");
    auto events = GetEvents();
    if (pass < GetParam().ready_pass) {
      ASSERT_FALSE(events && IndexOf(*events, kPageReady) >= 0) << "ready at pass " << pass;
      continue;
    }
    ASSERT_TRUE(events.has_value()) << "no ready at pass " << pass;
    SCOPED_TRACE(Describe(*events));
    const int ready = IndexOf(*events, kPageReady);
    ASSERT_GE(ready, 0);
    EXPECT_EQ(ready > 0 && (*events)[static_cast<size_t>(ready) - 1].type == kScreenUpdated,
              GetParam().repaint);
    return;
  }
}

INSTANTIATE_TEST_SUITE_P(Passes, IdleLimitTest,
                         ::testing::Values(IdleCase{"10", true, 11, true},
                                           IdleCase{"0", true, 1, true},
                                           IdleCase{"10", false, 1, false}));

// With urlintercept 1 a navigation waits for Java's answer: nothing is fetched before it, a yes
// loads the page and a no drops it.
TEST_F(PageLoadTest, HeldNavigationWaitsForJava) {
  ServePage("/held", BandPage("Held", 900, 0, 100));
  ASSERT_TRUE(Start({{"urlintercept", "1"}}));
  ScopedLocalRef<jstring> address(env_, JavaString(server_.Url("/held")));
  EXPECT_TRUE(Bool("gotoURL", "(Ljava/lang/String;)Z", address.get()));
  std::vector<JavaEvent> events = Settle();
  ASSERT_EQ(events.size(), 1u) << Describe(events);
  EXPECT_EQ(events[0].type, 21);
  EXPECT_EQ(events[0].a, Int("getActiveWindow", "()I"));
  EXPECT_EQ(events[0].text, server_.Url("/held"));
  EXPECT_TRUE(server_.Requests().empty());

  Void("respondSetLocation", "(I)V", 0);
  EXPECT_TRUE(Settle().empty());
  EXPECT_TRUE(server_.Requests().empty());

  EXPECT_TRUE(Bool("gotoURL", "(Ljava/lang/String;)Z", address.get()));
  ASSERT_EQ(OfType(Settle(), 21).size(), 1u);
  Void("respondSetLocation", "(I)V", 1);
  events = PumpUntil([](const std::vector<JavaEvent>& seen) { return IndexOf(seen, kPageReady) >= 0; });
  EXPECT_EQ(server_.Requests().size(), 1u);
  EXPECT_EQ(Title(), "Held");
}

}  // namespace
}  // namespace nfbridge::testing
