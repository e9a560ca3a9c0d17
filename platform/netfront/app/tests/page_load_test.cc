// Loading documents into the window's pane against a server on the loopback interface: the order
// of what the application hears, what the screen shows, and how failures end a load.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "common/testing/http_server.h"
#include "common/testing/temp_dir.h"
#include "platform/netfront/app/tests/kit_test_support.h"
#include "platform/netfront/testing/system_calls_testing.h"

namespace nfkit::testing {
namespace {

using tessar::testing::HttpServer;

// The "/long" page is a 3000 px spacer plus a 100 px black block, 3100 px in all, which the
// scrolling test relies on.
class PageLoadTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    server_.Route("/", [](const HttpServer::Request&) {
      return HttpServer::Response::Html(
          "<html><head><title>First page</title></head><body style='margin:0'>"
          "<div style='background:black;width:200px;height:100px'></div>"
          "<p>Hello</p><img src='/block.png' width='50' height='40'></body></html>");
    });
    server_.Route("/block.png", [](const HttpServer::Request&) {
      HttpServer::Response response;
      response.headers = {{"Content-Type", "image/png"}};
      response.body = GreyPng(50, 40, 0);
      return response;
    });
    server_.Route("/long", [](const HttpServer::Request&) {
      return HttpServer::Response::Html(
          "<body style='margin:0'><div style='height:3000px'></div>"
          "<div style='background:black;height:100px'></div></body>");
    });
  }

  HttpServer server_;
};

TEST_F(PageLoadTest, APageLoadsWithItsNotificationsInOrderAndShowsOnTheScreen) {
  Start();
  Load(server_.Url("/"));
  const std::string url = server_.Url("/");
  // The journal needs the five fixed opening lines plus at least the shown, title and two closing
  // lines.
  ASSERT_GE(journal_.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(journal_.begin(), journal_.begin() + 5),
            (std::vector<std::string>{"command 0 " + url, "navigating 1", "loading 1",
                                      "command 25 0", "secure 0"}));
  ExpectLoadEndedLast();
  // Find gives `journal_.size()` when the line is absent. The assert guards the later use of
  // `shown` as an offset into the journal.
  size_t shown = Find("command 25 1");
  ASSERT_LT(shown, journal_.size());
  EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "command 25 1"), 1);
  EXPECT_LT(Find("title First page"), journal_.size());
  EXPECT_GT(Find("title First page"), shown);
  // "command 18" is searched for only from the "command 25 1" line onwards.
  auto repaint =
      std::find(journal_.begin() + static_cast<long>(shown), journal_.end(), "command 18");
  EXPECT_NE(repaint, journal_.end());

  EXPECT_EQ(RootUrl(), url);
  TString* title = TBrowser_WindowMakeRootPaneTitle(browser_, window_);
  ASSERT_NE(title, nullptr);
  EXPECT_STREQ(String_Lock(title), "First page");
  String_Delete(title);
  TBrowserPane* pane = Pane();
  EXPECT_GT(pane->contentHeight, 100);
  EXPECT_EQ(pane->contentWidth, kWidth);
  EXPECT_GT(pane->displayItemCount, 0);
  EXPECT_NE(pane->editor, nullptr);

  // The kit painted through its own paint events: the black block and the decoded image.
  EXPECT_EQ(DarkPixels(TRect{0, 0, 200, 100}), 200 * 100);
  // The block covers exactly 200 by 100 px at the origin, so the same rows from x 300 on hold
  // nothing dark. The rows below y 100 hold the text and the dark image, so there are at least 50
  // × 40 dark pixels.
  EXPECT_EQ(DarkPixels(TRect{300, 0, 300, 100}), 0);
  EXPECT_GT(DarkPixels(TRect{0, 100, kWidth, 200}), 50 * 40);

  // Every request carried the kit's header text; the image came too.
  std::vector<HttpServer::Request> requests = server_.Requests();
  // Exactly two requests were made: the page and its image.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].path, "/block.png");
  for (const HttpServer::Request& request : requests) {
    EXPECT_EQ(request.Header("User-Agent"), "NetFront/3.4");
    EXPECT_NE(request.Header("Accept-Encoding").find("gzip"), std::string::npos);
  }
  // Idle again: nothing waits, nothing asks for time.
  TWaveEvent event{};
  // With a wait of 0, GetNextEvent returns 0 when no event is pending.
  EXPECT_EQ(TWave_Event_GetNextEvent(&app_, &event, 0), 0);
  EXPECT_EQ(lib_->progressProc(lib_), -1);
  EXPECT_EQ(CountStarting("content error"), 0);
}

TEST_F(PageLoadTest, ATitleBeyondTheBasicPlaneReachesTheHookWhole) {
  // The title holds two four-byte UTF-8 sequences and one two-byte sequence. The hook must receive
  // the same bytes.
  const std::string text = "Tiles \xF0\x9F\x80\x84 and \xF0\x9D\x94\x98 \xC3\xA9";
  server_.Route("/wide", [&](const HttpServer::Request&) {
    return HttpServer::Response::Html("<meta charset='utf-8'><title>" + text + "</title><p>x");
  });
  Start();
  Load(server_.Url("/wide"));
  EXPECT_LT(Find("title " + text), journal_.size());
}

TEST_F(PageLoadTest, FailuresEndTheLoadWithTheKitsErrorAndKeepThePageShown) {
  server_.Route("/early", [](const HttpServer::Request&) {
    HttpServer::Response response = HttpServer::Response::Html("<p>never whole</p>");
    // The connection closes before any body byte is sent; the test expects -194.
    response.closeAfterBytes = 0;
    return response;
  });
  server_.Route("/never", [](const HttpServer::Request&) {
    HttpServer::Response response;
    // The route never answers, so only the response timeout can end the load; the test expects
    // -187.
    response.neverAnswer = true;
    return response;
  });
  server_.Route("/file.bin", [](const HttpServer::Request&) {
    return HttpServer::Response::Text(std::string(1000, 'b'), "application/octet-stream");
  });
  // A port nobody listens on.
  int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
  close(probe);
  port_testing::SetNameLookup([](const char* name) -> hostent* {
    return std::string_view(name) == "unknown.example" ? nullptr : gethostbyname(name);
  });

  Start();
  TBrowserPrefSet set;
  TBrowserPrefSet_Initialize(&set, 0);
  // Short timeouts let the "/never" case end well inside the five-second bound each case checks.
  set.connectTimeout = set.requestTimeout = set.responseTimeout = 300;
  set.isSet = TPREF_BIT(TPREF_TIMEOUTS);
  TBrowser_SetPref(browser_, &set, 1);
  Load(server_.Url("/"));
  // Every failing case must leave this page as the root.
  const std::string shown = RootUrl();

  struct Case {
    std::string url;
    int32_t error;
  } cases[] = {
      {"http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/", -195},
      {"http://unknown.example/", -197},
      {server_.Url("/early"), -194},
      {server_.Url("/never"), -187},
      {"about:blank", -1},            // the about channel is not registered
      {server_.Url("/file.bin"), 0},  // not shown here: the page stays
  };
  for (const Case& c : cases) {
    auto started = std::chrono::steady_clock::now();
    Load(c.url);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << c.url;
    ExpectLoadEndedLast();
    if (c.error == 0) {
      EXPECT_EQ(CountStarting("content error"), 0) << c.url;
    } else {
      // The notice comes before the load ends, with the content's own address.
      ASSERT_GE(journal_.size(), 3u);
      // The notice is the third line from the end, just before "loading 0" and "navigating 0". For
      // example, in a seven-line journal it is at index 4.
      EXPECT_EQ(journal_[journal_.size() - 3],
                "content error " + std::to_string(c.error) + " 0 " + c.url);
      EXPECT_EQ(CountStarting("content error"), 1) << c.url;
    }
    EXPECT_EQ(RootUrl(), shown) << c.url;
    // This load's journal has no "command 25 1", so nothing new was shown.
    EXPECT_EQ(Find("command 25 1"), journal_.size()) << c.url;
    // The page that stays counts again.
    ASSERT_GT(Pane()->displayItemCount, 0) << c.url;
    // The kept page's root item loses the pending flag it got when the navigation started.
    EXPECT_EQ(Pane()->displayItems[0].flags & TDISPLAYITEM_FLAG_PENDING, 0) << c.url;
  }
  port_testing::RestoreSystemCalls();

  // An address that cannot be read is a navigation that ends with the general error "bad url".
  Load("http://[broken");
  // The unreadable address gets a general "error 5" line, not a content error; no request is made.
  EXPECT_EQ(journal_, (Journal{"command 0 http://[broken", "navigating 1", "loading 1",
                               "command 25 0", "error 5 http://[broken", "loading 0",
                               "navigating 0"}));
  EXPECT_EQ(RootUrl(), shown);

  // Once registered, the about channel serves its pages.
  TBrowser_RegisterChannel(browser_, TCONTENT_CHANNEL_ABOUT, browser_->aboutChannel);
  Load("about:blank");
  EXPECT_EQ(RootUrl(), "about:blank");
  EXPECT_EQ(CountStarting("content error"), 0);
}

TEST_F(PageLoadTest, AHeldNavigationWaitsForTheApplicationAndADroppedOneLoadsNothing) {
  Start();
  Settle();
  // With the hook answering HOLD, the kit keeps the command in `currentCommand`, sets
  // `commandHeld` to 1, and starts no load.
  setLocationAnswer_ = TBROWSER_HOOK_HOLD;
  journal_.clear();
  Navigate(server_.Url("/"));
  EXPECT_EQ(lib_->commandHeld, 1);
  ASSERT_NE(lib_->currentCommand, nullptr);
  EXPECT_EQ(lib_->currentCommand->kind, TBROWSER_SETLOCATION_PLAIN);
  EXPECT_EQ(lib_->currentCommand->pane, Pane());
  EXPECT_STREQ(lib_->currentCommand->address, server_.Url("/").c_str());
  Settle();
  EXPECT_EQ(journal_, (Journal{"command 0 " + server_.Url("/")}));
  // While the command is held, no request reaches the server.
  EXPECT_TRUE(server_.Requests().empty());

  // Dropped as the application drops it: the page stays as it was.
  TBrowserReply_Finalize(lib_->currentReply);
  TBrowserCommand_Abort(lib_->currentCommand);
  TBrowserCommand_Finalize(lib_->currentCommand);
  EXPECT_EQ(lib_->currentCommand, nullptr);
  EXPECT_EQ(lib_->commandHeld, 0);
  // With no held command, ProcessSetLocation is refused.
  EXPECT_NE(TBrowserLib_ProcessSetLocation(lib_), 0);
  Settle();
  EXPECT_EQ(RootUrl(), "");

  // Held again and carried out.
  Navigate(server_.Url("/"));
  // The hook still answers HOLD, so this navigation is held again; ProcessSetLocation carries it
  // out and clears `currentCommand`.
  ASSERT_EQ(TBrowserLib_ProcessSetLocation(lib_), 0);
  EXPECT_EQ(lib_->currentCommand, nullptr);
  Settle();
  EXPECT_EQ(RootUrl(), server_.Url("/"));
  ExpectLoadEndedLast();

  // A relative address resolves against the page shown; no address, or no window, is refused.
  setLocationAnswer_ = TBROWSER_HOOK_PROCEED;
  // "long" resolves against the page shown, the server's root, giving "/long".
  Load("long");
  EXPECT_EQ(RootUrl(), server_.Url("/long"));
  // An empty address is refused, and so is a window number the library does not know.
  EXPECT_NE(TBrowserLib_WindowSetLocation(lib_, "", window_, 1, 0, 0, 0, 0, -2), 0);
  EXPECT_NE(TBrowserLib_WindowSetLocation(lib_, "/x", window_ + 1000, 1, 0, 0, 0, 0, -2), 0);
}

TEST_F(PageLoadTest, ANavigationDuringALoadReplacesItWithinOneLoadingBracket) {
  server_.Route("/slow", [](const HttpServer::Request&) {
    HttpServer::Response response = HttpServer::Response::Html("<title>Slow</title>");
    // "<title>Slow</title>" is 19 bytes, so it arrives in four 5-byte pieces 100 ms apart; three
    // passes do not finish it.
    response.pieceSize = 5;
    response.pieceDelay = std::chrono::milliseconds(100);
    return response;
  });
  Start();
  Settle();
  journal_.clear();
  Navigate(server_.Url("/slow"));
  for (int i = 0; i < 3; ++i) Pass();
  Navigate(server_.Url("/"));
  Settle();
  ExpectLoadEndedLast();
  EXPECT_EQ(RootUrl(), server_.Url("/"));
  // The title of the replaced load is never reported.
  EXPECT_EQ(Find("title Slow"), journal_.size());
}

// From the start of a navigation the page shown no longer counts: its root display item is pending
// until the new page takes its place.
TEST_F(PageLoadTest, ThePageShownIsPendingWhileANavigationIsUnderWay) {
  server_.Route("/slow", [](const HttpServer::Request&) {
    HttpServer::Response response = HttpServer::Response::Html("<title>Slow</title><p>x</p>");
    // The 300 ms delay keeps the old page in place for at least one Pass.
    response.pieceDelay = std::chrono::milliseconds(300);
    return response;
  });
  Start();
  Load(server_.Url("/long"));
  // The lambda checks that the first display item is the root and returns whether it is pending.
  auto rootPending = [this] {
    EXPECT_GT(Pane()->displayItemCount, 0);
    EXPECT_EQ(Pane()->displayItems[0].isRoot, 1);
    return (Pane()->displayItems[0].flags & TDISPLAYITEM_FLAG_PENDING) != 0;
  };
  EXPECT_FALSE(rootPending());
  Navigate(server_.Url("/slow"));
  Pass();
  // After one pass the old page is still the root, and it is pending.
  EXPECT_EQ(RootUrl(), server_.Url("/long"));
  EXPECT_TRUE(rootPending());
  Settle();
  EXPECT_EQ(RootUrl(), server_.Url("/slow"));
  EXPECT_FALSE(rootPending());
}

TEST_F(PageLoadTest, ScrollingStaysWithinTheContent) {
  Start();
  Load(server_.Url("/long"));
  TBrowserPane* pane = Pane();
  // The content height is 3000 + 100 = 3100.
  ASSERT_EQ(pane->contentHeight, 3100);
  EXPECT_EQ(DarkPixels(TRect{0, 0, kWidth, kHeight}), 0);

  // The large scroll is clamped to 3100 - kHeight, the last full view.
  TBrowserLib_PaneScrollBy(lib_, pane, 0, 100000);
  EXPECT_EQ(pane->scrollY, 3100 - kHeight);
  TBrowser_PaneScrollBy(browser_, pane, 0, kHeight);  // paging at the bottom moves nothing
  EXPECT_EQ(pane->scrollY, 3100 - kHeight);
  // The page is exactly as wide as the pane, so the largest scrollX is 0.
  TBrowserLib_PaneScrollBy(lib_, pane, 50, 0);  // the page is no wider than the pane
  EXPECT_EQ(pane->scrollX, 0);
  Settle();  // the scrolled pane is painted through the kit's paint event
  // At the bottom, content rows 3000 to 3100 show in window rows kHeight - 100 to kHeight.
  EXPECT_EQ(DarkPixels(TRect{0, kHeight - 100, kWidth, 100}), kWidth * 100);
  EXPECT_EQ(DarkPixels(TRect{0, 0, kWidth, kHeight - 100}), 0);

  // A negative position clamps to 0.
  TBrowser_PaneScrollTo(browser_, pane, 0, -5);
  EXPECT_EQ(pane->scrollY, 0);
  // A zeroed pane the library does not own is ignored: neither it nor the real pane moves.
  TBrowserPane other{};
  TBrowserLib_PaneScrollTo(lib_, &other, 0, 500);  // not a pane of the library
  EXPECT_EQ(other.scrollY, 0);
  EXPECT_EQ(pane->scrollY, 0);

  // Another frame lays the page out again and keeps the position inside it.
  TBrowserLib_PaneScrollBy(lib_, pane, 0, 100000);
  // A 300 by 1000 frame lays the page out at width 300. The heights are fixed pixels, so the
  // content stays 3100 and the scroll clamps to 3100 - 1000 = 2100.
  TRect frame{0, 0, 300, 1000};
  TBrowserCompo_Reshape(compo_, &frame);
  Settle();
  EXPECT_EQ(pane->visibleHeight, 1000);
  EXPECT_EQ(pane->contentWidth, 300);
  EXPECT_EQ(pane->scrollY, 3100 - 1000);
}

TEST_F(PageLoadTest, AMetaRefreshPullsTheNextPageThroughTheLoopsTimer) {
  server_.Route("/pull", [](const HttpServer::Request&) {
    return HttpServer::Response::Html(
        "<meta http-equiv='refresh' content='0; url=/long'><title>Pull</title>");
  });
  Start();
  Load(server_.Url("/pull"));
  EXPECT_EQ(RootUrl(), server_.Url("/long"));
  EXPECT_LT(Find("command 0 " + server_.Url("/long")), journal_.size());
  // Each of the two navigations, to "/pull" and to "/long", ends with its own "navigating 0".
  EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "navigating 0"), 2);
}

TEST_F(PageLoadTest, AClientPullWaitsForItsDelayAndTheProgressSaysHowLong) {
  server_.Route("/later", [](const HttpServer::Request&) {
    return HttpServer::Response::Html("<meta http-equiv='refresh' content='2;URL=long'>");
  });
  // The fake clock is created before Start, so advancing it can make the kit's timer due.
  FakeClock clock;
  Start();
  Load(server_.Url("/later"));
  EXPECT_EQ(RootUrl(), server_.Url("/later"));
  // progressProc gives the milliseconds until the pull: above 0 and at most the 2000 of the
  // two-second delay.
  int32_t wait = lib_->progressProc(lib_);
  EXPECT_GT(wait, 0);
  EXPECT_LE(wait, 2000);
  TWaveEvent event{};
  EXPECT_EQ(TWave_Event_GetNextEvent(&app_, &event, 0), 0);
  // Moving the clock on by 2000 makes the timer due, so GetNextEvent returns 1 with a timer event.
  clock.Advance(2000);
  ASSERT_EQ(TWave_Event_GetNextEvent(&app_, &event, 0), 1);
  EXPECT_EQ(event.type, TWAVE_EVENT_TIMER);
  // The journal is cleared first, so the first line after delivery is the pull's own set-location.
  journal_.clear();
  EXPECT_EQ(TWave_Event_DeliverEvent(&app_, &event), 0);
  Settle();
  EXPECT_EQ(journal_.front(), "command 0 " + server_.Url("/long"));
  EXPECT_EQ(RootUrl(), server_.Url("/long"));
  EXPECT_EQ(lib_->progressProc(lib_), -1);  // the pull is spent
}

TEST_F(PageLoadTest, TheProgressRecordCountsTheContentsUnderWay) {
  const std::string png = GreyPng(50, 40, 0);
  // Each image is sent in 40-byte pieces 60 ms apart, so both are still under way while the loop
  // polls.
  server_.Route("/two", [](const HttpServer::Request&) {
    return HttpServer::Response::Html("<img src='/slow1.png'><img src='/slow2.png'>");
  });
  for (const char* path : {"/slow1.png", "/slow2.png"}) {
    server_.Route(path, [&](const HttpServer::Request&) {
      HttpServer::Response response;
      response.headers = {{"Content-Type", "image/png"}};
      response.body = png;
      response.pieceSize = 40;
      response.pieceDelay = std::chrono::milliseconds(60);
      return response;
    });
  }
  Start();
  Navigate(server_.Url("/two"));
  // The -1 starting values show which fields CalcProgressInfo writes; `head` is left at -1.
  TBrowserWindowProgressInfo info{-1, {0, 0, 0}, -1, -1, -1, -1, -1};
  auto until = std::chrono::steady_clock::now() + kHangGuard;
  do {
    Pass();
    TBrowserWindow_CalcProgressInfo(window_, &info);
  } while (info.knownContents < 2 && std::chrono::steady_clock::now() < until);
  EXPECT_EQ(info.head, -1);  // the application's words stay as they were
  EXPECT_EQ(info.knownContents, 2);
  // The known total is the full size of both images.
  EXPECT_EQ(info.knownTotal, 2 * static_cast<int32_t>(png.size()));
  EXPECT_LT(info.knownReceived, info.knownTotal);
  EXPECT_EQ(info.unknownContents, 0);
  Settle();
  TBrowserWindow_CalcProgressInfo(window_, &info);
  EXPECT_EQ(info.knownContents + info.knownReceived + info.knownTotal + info.unknownContents +
                info.unknownReceived,
            0);
  TBrowserWindow_CalcProgressInfo(0, &info);  // an unknown window: every count 0
  EXPECT_EQ(info.knownContents, 0);
}

TEST_F(PageLoadTest, ImagesPastTheWindowsBoundAreLeftOut) {
  Start();
  // With the bound of 10, the image is not loaded, so the rows below the block have fewer dark
  // pixels than the 50 × 40 image would give.
  TBrowser_WindowSetAutoLoadImageBound(browser_, window_, 10);
  Load(server_.Url("/"));
  ExpectLoadEndedLast();
  EXPECT_EQ(DarkPixels(TRect{0, 0, 200, 100}), 200 * 100);
  EXPECT_EQ(DarkPixels(TRect{0, 100, kWidth, 200}) < 50 * 40, true);
}

TEST_F(PageLoadTest, PlainTextShowsUntilItsHandlerIsRemovedAndHelperTypesNeverShow) {
  server_.Route("/notes", [](const HttpServer::Request&) {
    return HttpServer::Response::Text("plain words");
  });
  server_.Route("/book.prc", [](const HttpServer::Request&) {
    return HttpServer::Response::Html("<title>A book</title>");
  });
  Start();
  Load(server_.Url("/notes"));
  EXPECT_EQ(RootUrl(), server_.Url("/notes"));
  Load(server_.Url("/"));
  // Once the text handler is removed, "/notes" no longer shows. Once "prc" is registered as a
  // helper type, "/book.prc" is not shown even though it is served as HTML.
  TBrowser_RemoveContentHandler(browser_, TCONTENT_KIND_TEXT);
  TBrowser_HelperAppRegisterCommandTypeAvail(browser_, -2, "prc vrel");
  for (const char* path : {"/notes", "/book.prc"}) {
    Load(server_.Url(path));
    ExpectLoadEndedLast();
    EXPECT_EQ(RootUrl(), server_.Url("/")) << path;
  }
}

TEST_F(PageLoadTest, NewFontSizesAndStyleSettingsLayThePageOutAgain) {
  server_.Route("/text", [](const HttpServer::Request&) {
    // Inserting a space at 1000 gives two 1000-letter words. The print style hides the paragraph.
    return HttpServer::Response::Html("<p>" + std::string(2000, 'w').insert(1000, " ") + "</p>" +
                                      "<style>@media print { p { display: none } }</style>");
  });
  Start();
  Load(server_.Url("/text"));
  int32_t before = Pane()->contentHeight;
  // All nine size entries are 48.
  const int32_t large[9] = {48, 48, 48, 48, 48, 48, 48, 48, 48};
  ASSERT_EQ(TNetFront_SetFontSize(&app_, large), 0);
  Settle();
  EXPECT_GT(Pane()->contentHeight, before);

  TBrowserPrefSet set;
  TBrowserPrefSet_Initialize(&set, 0);
  set.media = TPREF_MEDIA_PRINT;
  set.isSet = TPREF_BIT(TPREF_MEDIA);
  TBrowser_SetPref(browser_, &set, 1);
  Settle();
  // Under print media the paragraph is hidden, so the page is shorter than at first.
  EXPECT_LT(Pane()->contentHeight, before);
}

TEST_F(PageLoadTest, TheWindowReportsNoFocusYet) {
  Start();
  Load(server_.Url("/"));
  TFocusMoveInfo info;
  // For the known window, the info names the root pane with no target and no candidate. Setting
  // focus is refused, and `window_ + 1` is unknown, so it gives 0.
  ASSERT_EQ(TBrowser_FocusMoveInfo(browser_, window_, &info, 0, 0), 1);
  EXPECT_EQ(info.pane, Pane());
  EXPECT_EQ(info.target, nullptr);
  EXPECT_EQ(info.candidate, 0);
  EXPECT_NE(TBrowser_SetFocus(browser_, window_, 1, 0, 0, 0), 0);
  EXPECT_EQ(TBrowser_FocusMoveInfo(browser_, window_ + 1, &info, 0, 0), 0);
}

TEST_F(PageLoadTest, APageTooLargeForTheKitHeapEndsItsLoadWithinTheLimit) {
  std::string article = "<title>Big</title>";
  for (int i = 0; i < 4000; ++i)
    article += "<p>Paragraph " + std::to_string(i) + " of the article.</p>";
  server_.Route("/big",
                [&](const HttpServer::Request&) { return HttpServer::Response::Html(article); });
  // The limit is 256 << 10, that is 262144 bytes.
  const int32_t limit = 256 << 10;
  Start(limit);
  // The peak is reset after Start, so it measures only this load.
  NetFrontTesting_ResetHeapPeak();
  Load(server_.Url("/big"));
  ExpectLoadEndedLast();
  EXPECT_LE(NetFrontTesting_HeapPeak(), limit);
  // With room enough the same page loads whole.
  Stop();
  Start();
  Load(server_.Url("/big"));
  EXPECT_EQ(RootUrl(), server_.Url("/big"));
  // Each of the 4000 paragraphs takes at least one line taller than 10 px.
  EXPECT_GT(Pane()->contentHeight, 4000 * 10);
}

TEST_F(PageLoadTest, LocalFilesLoadThroughTheFilePeers) {
  tessar::testing::TempDir dir;
  dir.Write(
      "page.html",
      "<title>On disk</title><body style='margin:0'><div style='background:black;height:10px'>");
  Start();
  Load("file://" + dir.path() + "/page.html");
  EXPECT_LT(Find("title On disk"), journal_.size());
  // The 10 px black block lies within the top 30 rows across the full width.
  EXPECT_EQ(DarkPixels(TRect{0, 0, kWidth, 30}), kWidth * 10);
}

}  // namespace
}  // namespace nfkit::testing
