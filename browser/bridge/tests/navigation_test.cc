// Moving about as Java sees it: the history with each page's scroll position restored, reload,
// abort, meta refreshes, and navigations held for Java's decision.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>

#include "browser/bridge/startup.h"
#include "browser/bridge/tests/browser_fixture.h"
#include "platform/screenawt/screenawt_testing.h"

namespace nfbridge::testing {
namespace {

using screenawt::testing::Pixel;
using tessar::testing::HttpServer;

class NavigationTest : public BrowserTest {
 protected:
  // A page whose title counts the requests for it.
  std::shared_ptr<std::atomic<int>> ServeCountingPage(const std::string& path) {
    auto count = std::make_shared<std::atomic<int>>(0);
    server_.Route(path, [count](const HttpServer::Request&) {
      return HttpServer::Response::Html(BandPage(std::to_string(++*count), 3000, 1000, 100));
    });
    return count;
  }
  bool HistoryNavigate(int offset) { return Bool("historyNavigate", "(I)Z", offset); }
  // The last load that started has ended and its page was reported ready.
  static bool LastLoadReady(const std::vector<JavaEvent>& events) {
    int started = -1;
    for (size_t i = 0; i < events.size(); ++i) {
      if (events[i].type == kLoading && events[i].a == 1) started = static_cast<int>(i);
    }
    if (started < 0) return false;
    const int ended = IndexOf(events, kLoading, 0, static_cast<size_t>(started));
    return ended >= 0 && IndexOf(events, kPageReady, std::nullopt, static_cast<size_t>(ended)) >= 0;
  }
  // What the first rows of the screen show: the page's band at the top, or white.
  static bool BandAtTop() { return Pixel(10, 50) == kBlack && Pixel(10, 150) == kWhite; }
};

TEST_F(NavigationTest, BackAndForwardRestoreTheScrollPosition) {
  ServePage("/long", BandPage("Long", 3000, 1000, 100));
  ServePage("/short", BandPage("Short", 900, 500, 100));
  ServePage("/plain", "<html><body><p>No title</p></body></html>");
  ASSERT_TRUE(Start());
  LoadPage(server_.Url("/long"));
  Void("scrollTo", "(III)V", 0, 0, 1000);
  Settle();
  ASSERT_TRUE(BandAtTop());
  LoadPage(server_.Url("/short"));
  LoadPage(server_.Url("/plain"));

  // The entries around the current one, by address and title; an entry without a title is
  // named by its address.
  EXPECT_EQ(StringOf("getHistoryURL", 0), server_.Url("/plain"));
  EXPECT_EQ(StringOf("getHistoryTitle", 0), std::nullopt);
  EXPECT_EQ(StringOf("getHistory", 0), server_.Url("/plain"));
  EXPECT_EQ(StringOf("getHistoryURL", -1), server_.Url("/short"));
  EXPECT_EQ(StringOf("getHistoryTitle", -1), "Short");
  EXPECT_EQ(StringOf("getHistory", -1), "Short");
  EXPECT_EQ(StringOf("getHistoryURL", 1), std::nullopt);
  EXPECT_EQ(StringOf("getHistory", 1), std::nullopt);
  EXPECT_FALSE(HistoryNavigate(1));

  ASSERT_TRUE(HistoryNavigate(-1));
  PumpUntilLoaded();
  EXPECT_EQ(Url(), server_.Url("/short"));
  ASSERT_TRUE(HistoryNavigate(-1));
  PumpUntilLoaded();
  Settle();
  EXPECT_EQ(Url(), server_.Url("/long"));
  EXPECT_EQ(Title(), "Long");
  // The long page comes back where it was left: its band at the top of the screen.
  EXPECT_TRUE(BandAtTop());
  EXPECT_EQ(StringOf("getHistoryURL", 1), server_.Url("/short"));

  ASSERT_TRUE(HistoryNavigate(1));
  PumpUntilLoaded();
  EXPECT_EQ(Url(), server_.Url("/short"));
  EXPECT_EQ(Title(), "Short");
}

TEST_F(NavigationTest, NoMoveBeforeTheFirstPageAndAfterClearing) {
  ServePage("/one", BandPage("One", 900, 0, 100));
  ServePage("/two", BandPage("Two", 900, 0, 100));
  ASSERT_TRUE(Start());
  EXPECT_FALSE(HistoryNavigate(-1));
  EXPECT_EQ(StringOf("getHistory", 0), std::nullopt);
  // An empty address starts nothing, and Java is told so.
  EXPECT_FALSE(GotoURL(""));
  EXPECT_TRUE(Settle().empty());
  EXPECT_EQ(NF_State(), 0);
  LoadPage(server_.Url("/one"));
  EXPECT_FALSE(HistoryNavigate(-1));
  EXPECT_TRUE(OfType(Settle(), kLoading).empty());

  LoadPage(server_.Url("/two"));
  EXPECT_EQ(StringOf("getHistoryURL", -1), server_.Url("/one"));
  Void("clearHistory", "()V");
  EXPECT_EQ(StringOf("getHistoryURL", -1), std::nullopt);
  EXPECT_FALSE(HistoryNavigate(-1));
  EXPECT_TRUE(OfType(Settle(), kLoading).empty());
  EXPECT_EQ(Url(), server_.Url("/two"));
}

TEST_F(NavigationTest, ReloadFetchesAgainAndKeepsThePlace) {
  const auto count = ServeCountingPage("/count");
  ASSERT_TRUE(Start());
  EXPECT_FALSE(Bool("reload", "()Z"));  // no page open
  LoadPage(server_.Url("/count"));
  EXPECT_EQ(Title(), "1");
  Void("scrollTo", "(III)V", 0, 0, 1000);
  Settle();
  ASSERT_TRUE(BandAtTop());

  EXPECT_TRUE(Bool("reload", "()Z"));
  PumpUntilLoaded();
  Settle();
  EXPECT_EQ(count->load(), 2);
  EXPECT_EQ(Title(), "2");
  EXPECT_EQ(Url(), server_.Url("/count"));
  EXPECT_TRUE(BandAtTop());
}

TEST_F(NavigationTest, AbortStopsALoadAndKeepsThePage) {
  ServePage("/shown", BandPage("Shown", 900, 0, 100));
  server_.Route("/stuck", [](const HttpServer::Request&) {
    HttpServer::Response stuck;
    stuck.neverAnswer = true;
    return stuck;
  });
  ASSERT_TRUE(Start());
  Void("abort", "()V");  // nothing under way: nothing happens
  EXPECT_TRUE(Settle().empty());
  LoadPage(server_.Url("/shown"));

  ASSERT_TRUE(GotoURL(server_.Url("/stuck")));
  PumpUntil([](const std::vector<JavaEvent>& events) { return IndexOf(events, kLoading, 1) >= 0; });
  Void("abort", "()V");
  const std::vector<JavaEvent> events = PumpUntil([](const std::vector<JavaEvent>& seen) {
    return IndexOf(seen, kLoading, 0) >= 0 && IndexOf(seen, kPageReady) >= 0;
  }, std::chrono::seconds(5));
  SCOPED_TRACE(Describe(events));
  EXPECT_TRUE(OfType(events, kError).empty());
  EXPECT_EQ(Url(), server_.Url("/shown"));
  EXPECT_EQ(Title(), "Shown");
}

// A meta refresh goes to its address after its delay; an empty address refreshes the page itself,
// and an address written between "&#39;" marks is taken without them.
struct RefreshCase {
  const char* name;
  const char* content;
  const char* target;  // where it leads
  int delay_ms;
  friend void PrintTo(const RefreshCase& c, std::ostream* out) { *out << c.name; }
};
class MetaRefreshTest : public NavigationTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(MetaRefreshTest, LeadsToItsAddress) {
  const std::string page = std::string("<html><head><title>Start</title>"
                                       "<meta http-equiv=\"refresh\" content=\"") +
                           GetParam().content + "\"></head><body><p>Wait</p></body></html>";
  // The page refreshes only once; its next copies stay. Each request of a page counts.
  auto starts = std::make_shared<std::atomic<int>>(0);
  server_.Route("/start", [page, starts](const HttpServer::Request&) {
    return HttpServer::Response::Html(++*starts == 1 ? page : BandPage("Again", 900, 0, 10));
  });
  server_.Route("/target", [starts](const HttpServer::Request&) {
    ++*starts;
    return HttpServer::Response::Html(BandPage("Target", 900, 0, 10));
  });
  ASSERT_TRUE(Start());
  const auto asked = std::chrono::steady_clock::now();
  ASSERT_TRUE(GotoURL(server_.Url("/start")));
  const std::vector<JavaEvent> events = PumpUntil([&](const std::vector<JavaEvent>& seen) {
    return starts->load() == 2 && Url() == server_.Url(GetParam().target) && LastLoadReady(seen);
  });
  SCOPED_TRACE(Describe(events));
  // Both pages were loaded, each to its end.
  EXPECT_EQ(OfType(events, kLoading).size(), 4u);
  const auto waited = std::chrono::steady_clock::now() - asked;
  EXPECT_GE(waited, std::chrono::milliseconds(GetParam().delay_ms));
  if (GetParam().delay_ms == 0) {
    EXPECT_LT(waited, std::chrono::milliseconds(900));
  }
  EXPECT_EQ(Title(), std::string(GetParam().target) == "/start" ? "Again" : "Target");
}

INSTANTIATE_TEST_SUITE_P(
    Forms, MetaRefreshTest,
    ::testing::Values(RefreshCase{"AtOnce", "0; url=/target", "/target", 0},
                      RefreshCase{"AfterASecond", "1; url=/target", "/target", 1000},
                      RefreshCase{"Quoted", "0; url=&#39;/target&#39;", "/target", 0},
                      RefreshCase{"SamePage", "0", "/start", 0}),
    [](const ::testing::TestParamInfo<RefreshCase>& info) { return std::string(info.param.name); });

// With urlintercept 1 Java decides: a refused navigation leaves the page as it was, an accepted
// one loads. Moves in the history are not held.
TEST_F(NavigationTest, HeldNavigationRefusedAndAccepted) {
  ServePage("/first", BandPage("First", 900, 0, 100));
  ServePage("/second", BandPage("Second", 900, 0, 100));
  ASSERT_TRUE(Start({{"urlintercept", "1"}}));
  ASSERT_TRUE(GotoURL(server_.Url("/first")));
  ASSERT_EQ(OfType(Settle(), kLocationHeld).size(), 1u);
  Void("respondSetLocation", "(I)V", 1);
  PumpUntilLoaded();

  ASSERT_TRUE(GotoURL(server_.Url("/second")));
  std::vector<JavaEvent> held = OfType(Settle(), kLocationHeld);
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].text, server_.Url("/second"));
  EXPECT_EQ(NF_State(), 1);
  Void("respondSetLocation", "(I)V", 0);
  EXPECT_TRUE(Settle().empty());
  EXPECT_EQ(Url(), server_.Url("/first"));
  EXPECT_EQ(NF_State(), 0);  // no navigation is under way
  // A second answer finds nothing held.
  Void("respondSetLocation", "(I)V", 1);
  EXPECT_TRUE(Settle().empty());
  EXPECT_EQ(server_.Requests().size(), 1u);

  ASSERT_TRUE(GotoURL(server_.Url("/second")));
  ASSERT_EQ(OfType(Settle(), kLocationHeld).size(), 1u);
  Void("respondSetLocation", "(I)V", 1);
  PumpUntilLoaded();
  EXPECT_EQ(Title(), "Second");

  ASSERT_TRUE(HistoryNavigate(-1));
  const std::vector<JavaEvent> back = PumpUntilLoaded();
  EXPECT_TRUE(OfType(back, kLocationHeld).empty());
  EXPECT_EQ(Title(), "First");
}

}  // namespace
}  // namespace nfbridge::testing
