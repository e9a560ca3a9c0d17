// Moving through a window's history, reloading, stopping a load and client pulls, against a
// server on the loopback interface.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/testing/http_server.h"
#include "common/testing/temp_dir.h"
#include "platform/netfront/app/tests/kit_test_support.h"

namespace nfkit::testing {
namespace {

using tessar::testing::HttpServer;

// A page far taller than the screen, titled "Page <name>".
std::string TallPage(const std::string& name) {
  return "<title>Page " + name + "</title><body style='margin:0'><div style='height:5000px'>" +
         name + "</div>";
}

class NavigationTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    for (const char* name : {"a", "b", "c"}) {
      server_.Route(std::string("/") + name, [name](const HttpServer::Request&) {
        return HttpServer::Response::Html(TallPage(name));
      });
    }
  }

  std::string Url(const std::string& name) { return server_.Url("/" + name); }

  int RequestsFor(const std::string& path) {
    int count = 0;
    for (const HttpServer::Request& request : server_.Requests()) count += request.path == path;
    return count;
  }

  // Moves through the history and lets the load finish; the journal then holds that load only.
  int32_t Move(int32_t offset) {
    Settle();
    journal_.clear();
    int32_t result = TBrowserLib_WindowHistoryBackForw(lib_, window_, offset);
    Settle();
    return result;
  }

  TBrowserHistorySavedState SavedAt(int32_t offset) {
    TBrowserHistoryEntry* entry =
        TBrowserHistory_BackForwPix(TBrowserLib_WindowHistory(lib_, window_), offset);
    EXPECT_NE(entry, nullptr) << offset;
    if (entry == nullptr || entry->savedState == nullptr) return TBrowserHistorySavedState{-2, -2, -2};
    return *entry->savedState;
  }

  void ScrollTo(int32_t y) { TBrowserLib_PaneScrollTo(lib_, Pane(), 0, y); }

  HttpServer server_;
};

TEST_F(NavigationTest, BackAndForwardShowEachPageWhereItWasLeft) {
  Start();
  Load(Url("a"));
  ScrollTo(1200);
  Load(Url("b"));
  ScrollTo(300);
  Load(Url("c"));

  // What the history tells of its entries.
  TFixedString* address = nullptr;
  TString* title = nullptr;
  ASSERT_EQ(TBrowserLib_WindowHistoryCanBackForw(lib_, window_, -1, &address, &title, 0), 1);
  EXPECT_STREQ(TFixedString_Chars(address), Url("b").c_str());
  EXPECT_STREQ(String_Lock(title), "Page b");
  TFixedString_Use(address, -1);
  String_Delete(title);
  EXPECT_EQ(TBrowserLib_WindowHistoryCanBackForw(lib_, window_, 1, &address, &title, 0), 0);
  EXPECT_EQ(address, nullptr);
  EXPECT_EQ(title, nullptr);
  EXPECT_EQ(TBrowserLib_WindowHistoryCanBackForw(lib_, window_, -2, nullptr, nullptr, 0), 1);
  EXPECT_EQ(TBrowserLib_WindowHistoryCanBackForw(lib_, window_, -3, nullptr, nullptr, 0), 0);
  TBrowserHistory* history = TBrowserLib_WindowHistory(lib_, window_);
  EXPECT_STREQ(TBrowserHistory_BackForwPix(history, -2)->title, "Page a");
  EXPECT_EQ(TBrowserHistory_BackForwPix(history, 0)->savedState, nullptr);  // not left yet
  EXPECT_EQ(SavedAt(-1).scrollY, 300);
  EXPECT_EQ(SavedAt(-2).scrollY, 1200);
  EXPECT_EQ(SavedAt(-2).value, -1);

  // Back: a history command, the documents marked, the page where it was left.
  ASSERT_EQ(Move(-1), 0);
  EXPECT_EQ(journal_.front(), "command 0 " + Url("b"));
  EXPECT_EQ(commandKinds_.back(), TBROWSER_SETLOCATION_HISTORY);
  ExpectLoadEndedLast();
  EXPECT_EQ(flagsAtLoadingStart_, TDOCUMENT_HISTORY_MASK);
  EXPECT_EQ(Pane()->currentDocumentFlags, TDOCUMENT_HISTORY_MASK);
  EXPECT_EQ(RootUrl(), Url("b"));
  EXPECT_EQ(Pane()->scrollY, 300);
  EXPECT_EQ(SavedAt(1).scrollY, 0);  // the page left on the way back
  EXPECT_EQ(TBrowserHistory_BackForwPix(history, 0)->savedState, nullptr);

  ASSERT_EQ(Move(-1), 0);
  EXPECT_EQ(RootUrl(), Url("a"));
  EXPECT_EQ(Pane()->scrollY, 1200);
  // Nothing before the first page: nothing moves, nothing loads.
  const size_t requests = server_.Requests().size();
  EXPECT_NE(Move(-1), 0);
  EXPECT_TRUE(journal_.empty());
  EXPECT_EQ(server_.Requests().size(), requests);

  // Forward two pages at once; then a new address drops what lay ahead.
  ASSERT_EQ(Move(2), 0);
  EXPECT_EQ(RootUrl(), Url("c"));
  EXPECT_EQ(Pane()->scrollY, 0);
  ASSERT_EQ(Move(-2), 0);
  Load(Url("c"));
  EXPECT_EQ(Pane()->currentDocumentFlags, 0);
  EXPECT_EQ(TBrowserLib_WindowHistoryCanBackForw(lib_, window_, 1, nullptr, nullptr, 0), 0);
  EXPECT_EQ(TBrowserLib_WindowHistoryCanBackForw(lib_, window_, -1, nullptr, nullptr, 0), 1);
  EXPECT_EQ(TBrowserLib_WindowHistoryCanBackForw(lib_, window_, -2, nullptr, nullptr, 0), 0);
}

TEST_F(NavigationTest, AScrollDuringTheBackMoveWinsOverTheSavedPosition) {
  Start();
  Load(Url("a"));
  ScrollTo(2000);
  Load(Url("b"));
  journal_.clear();
  ASSERT_EQ(TBrowserLib_WindowHistoryBackForw(lib_, window_, -1), 0);
  while (Find("command 25 1") == journal_.size()) ASSERT_GE(Pass(), 0);
  EXPECT_EQ(Pane()->scrollY, 2000);
  ScrollTo(100);
  Settle();
  EXPECT_EQ(Pane()->scrollY, 100);
}

TEST_F(NavigationTest, TheHistoryKeepsItsLengthAndClears) {
  Start();
  TBrowserPrefSet set;
  TBrowserPrefSet_Initialize(&set, 0);
  set.historyLength = 2;
  set.isSet = TPREF_BIT(TPREF_HISTORY_LENGTH);
  ASSERT_EQ(TBrowserLib_SetPref(lib_, window_, &set, 1), 0);
  for (const char* name : {"a", "b", "c"}) Load(Url(name));
  EXPECT_EQ(TBrowserLib_WindowHistoryCanBackForw(lib_, window_, -1, nullptr, nullptr, 0), 1);
  EXPECT_EQ(TBrowserLib_WindowHistoryCanBackForw(lib_, window_, -2, nullptr, nullptr, 0), 0);
  // The same address again takes its own entry's place.
  Load(Url("c"));
  EXPECT_EQ(TBrowserLib_WindowHistoryCanBackForw(lib_, window_, -1, nullptr, nullptr, 0), 1);

  ASSERT_EQ(TBrowserLib_WindowClearHistory(lib_, window_, 1, 1), 0);
  EXPECT_EQ(TBrowserLib_WindowHistoryCanBackForw(lib_, window_, -1, nullptr, nullptr, 0), 0);
  EXPECT_EQ(TBrowserLib_WindowHistoryCanBackForw(lib_, window_, 0, nullptr, nullptr, 0), 1);
  EXPECT_NE(Move(-1), 0);
  ASSERT_EQ(TBrowserLib_WindowClearHistory(lib_, window_, 0, 0), 0);
  EXPECT_EQ(TBrowserLib_WindowHistoryCanBackForw(lib_, window_, 0, nullptr, nullptr, 0), 0);
  EXPECT_EQ(TBrowserHistory_BackForwPix(TBrowserLib_WindowHistory(lib_, window_), 0), nullptr);
  EXPECT_EQ(RootUrl(), Url("c"));  // the page shown stays
  EXPECT_NE(TBrowserLib_WindowClearHistory(lib_, window_ + 1, 1, 1), 0);
  EXPECT_EQ(TBrowserLib_WindowHistory(lib_, window_ + 1), nullptr);
}

TEST_F(NavigationTest, ABackMoveIsServedFromTheCacheUntilItIsCleared) {
  tessar::testing::TempDir cache;
  Start();
  TString* folder = String_NewCS(cache.path().c_str());
  ASSERT_EQ(TBrowserLib_SetProperty(lib_, TBROWSERLIB_PROP_CACHE_DIRECTORY,
                                    reinterpret_cast<intptr_t>(folder)),
            0);
  String_Delete(folder);
  Load(Url("a"));
  Load(Url("b"));
  ASSERT_EQ(Move(-1), 0);
  EXPECT_EQ(RootUrl(), Url("a"));
  EXPECT_EQ(RequestsFor("/a"), 1);
  EXPECT_FALSE(std::filesystem::is_empty(cache.path()));

  ASSERT_EQ(TBrowserLib_ClearCache(lib_), 0);
  EXPECT_TRUE(std::filesystem::is_empty(cache.path()));
  ASSERT_EQ(Move(1), 0);
  EXPECT_EQ(RootUrl(), Url("b"));
  EXPECT_EQ(RequestsFor("/b"), 2);
}

TEST_F(NavigationTest, AReloadAsksTheServerAgainAndKeepsThePosition) {
  Start();
  EXPECT_NE(TBrowser_WindowReload(browser_, window_, 1), 0);  // no page to reload
  Load(Url("a"));
  Load(Url("b"));
  ScrollTo(700);
  journal_.clear();
  ASSERT_EQ(TBrowser_WindowReload(browser_, window_, 1), 0);
  Settle();
  ExpectLoadEndedLast();
  EXPECT_EQ(commandKinds_.back(), TBROWSER_SETLOCATION_RELOAD);
  EXPECT_EQ(flagsAtLoadingStart_, 0);
  EXPECT_EQ(RequestsFor("/b"), 2);
  EXPECT_EQ(RootUrl(), Url("b"));
  EXPECT_EQ(Pane()->scrollY, 700);
  // Still one page before it, none after.
  EXPECT_EQ(TBrowserLib_WindowHistoryCanBackForw(lib_, window_, -1, nullptr, nullptr, 0), 1);
  EXPECT_EQ(TBrowserLib_WindowHistoryCanBackForw(lib_, window_, -2, nullptr, nullptr, 0), 0);
  EXPECT_EQ(TBrowserLib_WindowHistoryCanBackForw(lib_, window_, 1, nullptr, nullptr, 0), 0);
}

// A response that the server holds back until the test lets it go (the server waits for it on
// its thread; it never waits past a minute, so that a failing test still ends).
class HeldResponse {
 public:
  explicit HeldResponse(HttpServer::Response response) : response_(std::move(response)) {}
  HttpServer::Response Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    asked_ = true;
    changed_.notify_all();
    changed_.wait_for(lock, std::chrono::minutes(1), [this] { return released_; });
    return response_;
  }
  bool Asked() {
    std::lock_guard<std::mutex> lock(mutex_);
    return asked_;
  }
  void Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  const HttpServer::Response response_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool asked_ = false;
  bool released_ = false;
};

// A new page waits for its style sheet beside the page shown: until the sheet came, or failed, the
// window keeps the page shown (its address and title) and the screen keeps its pixels; then the
// new page takes its place, with the sheet's style where it came.
TEST_F(NavigationTest, ANewPageWaitingForItsStyleSheetLeavesTheShownPageInPlace) {
  server_.Route("/shown", [](const HttpServer::Request&) {
    return HttpServer::Response::Html(
        "<title>Shown</title><body style='margin:0'>"
        "<div style='background:black;height:200px'></div><p>Kept</p></body>");
  });
  server_.Route("/styled", [](const HttpServer::Request&) {
    return HttpServer::Response::Html(
        "<title>Styled</title><link rel=stylesheet href='/held.css'><p>New</p>");
  });
  HttpServer::Response sheet = HttpServer::Response::Text(
      "body { margin: 0 } p { margin: 0; height: 400px; background: black }", "text/css");
  HttpServer::Response broken;
  broken.closeAfterBytes = 0;  // the connection closes with no answer
  const struct {
    const char* what;
    HttpServer::Response response;
    bool styled;
  } kCases[] = {
      {"the sheet comes", sheet, true},
      {"the sheet fails", broken, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    auto held = std::make_shared<HeldResponse>(c.response);
    server_.Route("/held.css", [held](const HttpServer::Request&) { return held->Wait(); });
    // However the test ends, the server is not left waiting.
    struct ReleaseAtEnd {
      std::shared_ptr<HeldResponse> held;
      ~ReleaseAtEnd() { held->Release(); }
    } releaseAtEnd{held};
    Start();
    Load(Url("shown"));
    ASSERT_EQ(TitleText(), "Shown");
    const std::vector<uint8_t> shownPixels = screenawt::testing::Pixels();
    ASSERT_GT(DarkPixels(TRect{0, 0, kWidth, 200}), kWidth * 190);

    journal_.clear();
    Navigate(Url("styled"));
    // The new page is whole and waits for its sheet alone: the server was asked for the sheet
    // after it sent the page. Passes later (each waits for the network a while), the page shown
    // is still in place.
    for (int pass = 0; pass < 100000 && !held->Asked(); ++pass) {
      Pass();
      if (pass % 100 == 99) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(held->Asked());
    for (int pass = 0; pass < 10; ++pass) {
      Pass();
      ASSERT_EQ(RootUrl(), Url("shown")) << "pass " << pass;
      ASSERT_EQ(TitleText(), "Shown") << "pass " << pass;
    }
    EXPECT_EQ(screenawt::testing::Pixels(), shownPixels) << "the screen changed";
    EXPECT_EQ(Find("navigating 0"), journal_.size());

    held->Release();
    for (int pass = 0; pass < 100000 && Find("navigating 0") == journal_.size(); ++pass) {
      Pass();
      if (pass % 100 == 99) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Settle();
    ExpectLoadEndedLast();
    EXPECT_EQ(RootUrl(), Url("styled"));
    EXPECT_EQ(TitleText(), "Styled");
    if (c.styled) {
      EXPECT_GT(DarkPixels(TRect{0, 0, kWidth, 400}), kWidth * 390);
    } else {
      EXPECT_LT(DarkPixels(TRect{0, 0, kWidth, 200}), kWidth * 20);
      EXPECT_GT(DarkPixels(TRect{0, 0, kWidth, 200}), 0) << "the new page is not drawn";
    }
    Stop();
  }
}

TEST_F(NavigationTest, AbortEndsTheLoadAtOnceWithoutAnError) {
  server_.Route("/slow", [](const HttpServer::Request&) {
    HttpServer::Response response =
        HttpServer::Response::Html("<title>Slow</title><p>" + std::string(3000, 'x'));
    response.pieceSize = 100;
    response.pieceDelay = std::chrono::milliseconds(100);
    return response;
  });
  Start();
  EXPECT_EQ(TBrowserLib_WindowAbort(lib_, window_), 0);  // nothing under way: nothing happens
  EXPECT_TRUE(journal_.empty());
  EXPECT_NE(TBrowserLib_WindowAbort(lib_, window_ + 1), 0);
  Load(Url("a"));

  journal_.clear();
  ASSERT_EQ(TBrowserLib_WindowSetLocation(lib_, Url("slow").c_str(), window_, 1, 0, 0, 0, 0, -2),
            0);
  for (int i = 0; i < 5; ++i) Pass();
  auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(TBrowserLib_WindowAbort(lib_, window_), 0);
  Settle();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
  ExpectLoadEndedLast();
  EXPECT_EQ(CountStarting("content error"), 0);
  EXPECT_EQ(RootUrl(), Url("a"));
  EXPECT_EQ(lib_->progressProc(lib_), -1);
  // The window loads again as before.
  Load(Url("b"));
  EXPECT_EQ(RootUrl(), Url("b"));
}

TEST_F(NavigationTest, AbortAlsoStopsAClientPullStillToCome) {
  server_.Route("/later", [](const HttpServer::Request&) {
    return HttpServer::Response::Html("<meta http-equiv='refresh' content='2; url=/b'>");
  });
  FakeClock clock;
  Start();
  Load(Url("later"));
  EXPECT_GT(lib_->progressProc(lib_), 0);
  ASSERT_EQ(TBrowserLib_WindowAbort(lib_, window_), 0);
  Settle();
  clock.Advance(5000);
  Settle();
  EXPECT_EQ(RootUrl(), Url("later"));
  EXPECT_EQ(RequestsFor("/b"), 0);
}

// What the application's client-pull procedure saw.
struct SeenPull {
  int32_t charset = 0;
  std::string base, document, text;
  int32_t delay = -1;
};

// The client-pull procedure an application installs: it sees the page maker's fields, resolves
// the address itself and asks for the pull at once.
struct PullRecorder {
  static int32_t Register(TPageMaker* maker, const char* address, int32_t length, int32_t delay) {
    seen.charset = maker->charset;
    seen.base = maker->base == nullptr ? "" : TFixedString_Chars(maker->base);
    seen.document = TFixedString_Chars(maker->documentAddress);
    seen.text.assign(address, static_cast<size_t>(length));
    seen.delay = delay;
    TFixedString* target = nullptr;
    if (slim_www_make_html_url(address, length, maker->base, maker->charset, &target) != NF_OK ||
        target == nullptr) {
      return 0;
    }
    TFixedString_Use(maker->pullAddress, -1);
    maker->pullAddress = target;
    maker->pullDelay = delay;
    maker->flags |= TPAGEMAKER_FLAG_PULL_NOW;
    return 1;
  }
  static inline SeenPull seen;
};

TEST_F(NavigationTest, AClientPullGoesWhereTheApplicationsProcedureSays) {
  server_.Route("/pull", [](const HttpServer::Request&) {
    return HttpServer::Response::Text(
        "<meta charset='windows-1251'><base href='/dir/'>"
        "<meta http-equiv='refresh' content='30; url=next'><title>Pull</title>",
        "text/html");
  });
  server_.Route("/dir/next", [](const HttpServer::Request&) {
    return HttpServer::Response::Html("<title>Next</title>");
  });
  Start();
  Load(Url("a"));
  browser_->clientPullProc = PullRecorder::Register;
  Load(Url("pull"));
  EXPECT_EQ(PullRecorder::seen.charset, 2251);
  EXPECT_EQ(PullRecorder::seen.base, Url("dir/"));
  EXPECT_EQ(PullRecorder::seen.document, Url("pull"));
  EXPECT_EQ(PullRecorder::seen.text, "next");
  EXPECT_EQ(PullRecorder::seen.delay, 30);
  // Pulled at once, as the flag asked, not after 30 seconds; the pull took the entry's place.
  EXPECT_EQ(RootUrl(), Url("dir/next"));
  EXPECT_EQ(commandKinds_.back(), TBROWSER_SETLOCATION_PULL);
  TFixedString* before = nullptr;
  ASSERT_EQ(TBrowserLib_WindowHistoryCanBackForw(lib_, window_, -1, &before, nullptr, 0), 1);
  EXPECT_STREQ(TFixedString_Chars(before), Url("a").c_str());
  TFixedString_Use(before, -1);
}

TEST_F(NavigationTest, AClientPullWithoutAnAddressLoadsThePageAgain) {
  std::atomic<int> served{0};
  server_.Route("/again", [&served](const HttpServer::Request&) {
    return HttpServer::Response::Html(
        ++served == 1 ? "<meta http-equiv='refresh' content='0'><title>First</title>"
                    : "<title>Second</title>");
  });
  Start();
  Load(Url("again"));
  EXPECT_EQ(served, 2);
  EXPECT_LT(Find("title Second"), journal_.size());
  EXPECT_EQ(RootUrl(), Url("again"));
  EXPECT_EQ(TBrowserLib_WindowHistoryCanBackForw(lib_, window_, -1, nullptr, nullptr, 0), 0);
}

}  // namespace
}  // namespace nfkit::testing
