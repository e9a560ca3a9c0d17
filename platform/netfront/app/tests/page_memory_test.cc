// Pages against the kit heap: a document larger than the heap shown from its beginning, a new
// page that takes the shown page's place only once it is built, a document that never ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "common/testing/http_server.h"
#include "platform/netfront/app/tests/kit_test_support.h"

namespace nfkit::testing {
namespace {

using tessar::testing::HttpServer;

// `paragraphs` numbered paragraphs under `title`.
std::string Article(const std::string& title, int paragraphs) {
  std::string text = "<title>" + title + "</title><body style='margin:0'>";
  for (int i = 0; i < paragraphs; ++i)
    text += "<p>Paragraph " + std::to_string(i) + " of " + title + ".</p>";
  return text + "</body>";
}

class PageMemoryTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    server_.Route("/", [](const HttpServer::Request&) {
      return HttpServer::Response::Html(
          "<title>Shown</title><body style='margin:0'>"
          "<div style='background:black;height:100px'></div><p>Kept</p></body>");
    });
  }

  // The journal from the first line that starts with `prefix`.
  Journal From(const std::string& prefix) {
    auto at = std::find_if(journal_.begin(), journal_.end(),
                           [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    return Journal(at, journal_.end());
  }
  // The connection that served the last request to `path`.
  int ConnectionOf(const std::string& path) {
    int id = 0;
    for (const HttpServer::Request& request : server_.Requests()) {
      if (request.path == path) id = request.connection;
    }
    return id;
  }
  // Passes until the server saw connection `id` closed (at most two seconds).
  bool ClosedByTheKit(int id) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (server_.ConnectionOpen(id) && std::chrono::steady_clock::now() < until) {
      Pass();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !server_.ConnectionOpen(id);
  }

  HttpServer server_;
};

// With a page shown, a document larger than the heap can hold is cut where the heap is full,
// whatever its framing: its connection is closed, the page shows its beginning and pages through
// it, and the application hears "low memory" once. A document whose decoded length was never told
// (chunked, gzip-encoded, read until the connection closes) also ends with "no memory".
TEST_F(PageMemoryTest, APageLargerThanTheHeapIsShownFromItsBeginning) {
  const std::string big = Article("Big", 20000);
  const struct {
    const char* what;
    bool chunked, gzip, untilClose;
    bool lengthTold;
  } kCases[] = {
      {"named length", false, false, false, true},
      {"chunked", true, false, false, false},
      {"gzip", false, true, false, false},
      {"until close", false, false, true, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    server_.Route("/big", [&](const HttpServer::Request&) {
      HttpServer::Response response = HttpServer::Response::Html(big);
      response.chunked = c.chunked;
      response.gzip = c.gzip;
      response.noContentLength = c.untilClose;
      return response;
    });
    const int32_t limit = 1 << 20;
    Start(limit);
    NetFrontTesting_ResetHeapPeak();
    Load(server_.Url("/"));
    journal_.clear();
    Load(server_.Url("/big"));
    ExpectLoadEndedLast();
    EXPECT_EQ(RootUrl(), server_.Url("/big"));
    EXPECT_EQ(TitleText(), "Big");
    EXPECT_EQ(CountStarting("error 0 "), 1);
    const size_t error = Find("content error -6 0 " + server_.Url("/big"));
    EXPECT_EQ(CountStarting("content error"), c.lengthTold ? 0 : 1);
    if (!c.lengthTold) {
      EXPECT_LT(error, Find("loading 0"));
    }
    EXPECT_TRUE(ClosedByTheKit(ConnectionOf("/big")));
    // The beginning shows; a paragraph is at least 10 pixels high, and only some of them came.
    EXPECT_GT(DarkPixels(TRect{0, 0, kWidth, 40}), 0);
    EXPECT_GT(Pane()->contentHeight, 2 * kHeight);
    EXPECT_LT(Pane()->contentHeight, 20000 * 10);
    EXPECT_LE(NetFrontTesting_HeapPeak(), limit);
    // Its last screen is there to be read too.
    TBrowserLib_PaneScrollTo(lib_, Pane(), 0, Pane()->contentHeight);
    Settle();
    EXPECT_GT(DarkPixels(TRect{0, 0, kWidth, kHeight}), 0);
    Stop();
  }
}

// Two pages that do not fit the heap together, the new one coming slowly: the page shown stays,
// whole, at every pass until the new one is built in its place, never an empty pane between (nor
// while the new page waits for its style sheet, which it asks for only once it is built); the new
// page fits alone, so it is shown whole and nothing is reported.
TEST_F(PageMemoryTest, ANewPageTakesTheShownPagesPlaceOnlyOnceItIsBuilt) {
  const std::string first = Article("First", 4000);
  server_.Route("/first", [&](const HttpServer::Request&) { return HttpServer::Response::Html(first); });
  server_.Route("/late.css", [](const HttpServer::Request&) {
    HttpServer::Response late = HttpServer::Response::Text("p { color: black }", "text/css");
    late.pieceDelay = std::chrono::milliseconds(300);
    return late;
  });
  const struct {
    const char* what;
    std::string second;
  } kCases[] = {
      {"no style sheet", Article("Second", 4000)},
      {"a style sheet that comes late",
       "<link rel=stylesheet href='/late.css'>" + Article("Second", 4000)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string second = c.second;
    server_.Route("/second", [second](const HttpServer::Request&) {
      HttpServer::Response slowly = HttpServer::Response::Html(second);
      slowly.pieceSize = 16 * 1024;
      slowly.pieceDelay = std::chrono::milliseconds(100);
      return slowly;
    });
    Start();
    Load(server_.Url("/first"));
    const int64_t onePage = NetFrontTesting_HeapInUse();
    Stop();
    // Room for one such page and a quarter: never for two.
    const int32_t limit = static_cast<int32_t>(onePage * 5 / 4);
    Start(limit);
    NetFrontTesting_ResetHeapPeak();
    Load(server_.Url("/first"));
    const int32_t firstHeight = Pane()->contentHeight;
    ASSERT_GT(firstHeight, 4000 * 10);
    journal_.clear();
    Navigate(server_.Url("/second"));
    bool replaced = false;
    for (int pass = 0; pass < 100000 && Find("navigating 0") == journal_.size(); ++pass) {
      Pass();
      const std::string url = RootUrl();
      if (url == server_.Url("/first")) {
        ASSERT_FALSE(replaced) << "the first page came back";
        ASSERT_EQ(Pane()->contentHeight, firstHeight) << "pass " << pass;
        ASSERT_EQ(TitleText(), "First");
      } else {
        ASSERT_EQ(url, server_.Url("/second")) << "pass " << pass;
        ASSERT_GT(Pane()->displayItemCount, 0) << "the new page showed with nothing to draw";
        replaced = true;
      }
    }
    EXPECT_TRUE(replaced);
    ExpectLoadEndedLast();
    EXPECT_EQ(TitleText(), "Second");
    EXPECT_EQ(Pane()->contentHeight, firstHeight);
    Settle();
    EXPECT_GT(DarkPixels(TRect{0, 0, kWidth, kHeight}), 0) << "the new page is not drawn";
    EXPECT_EQ(CountStarting("error"), 0);
    EXPECT_LE(NetFrontTesting_HeapPeak(), limit);
    Stop();
  }
}

// A document of no length that never ends: once the heap holds no more of it, its connection is
// closed and it is cut before a tag; the page shown stays, whole, at every pass until the cut page
// is built in its place, and the load ends with "low memory" once and the content error "no
// memory" (its end was never in sight). Stopped before it outran the heap, the page shown stays.
TEST_F(PageMemoryTest, AnEndlessDocumentIsCutAndShownFromItsBeginning) {
  server_.Route("/endless", [](const HttpServer::Request&) {
    HttpServer::Response response = HttpServer::Response::Html("<p>More and more text.</p>\n");
    response.endless = true;
    return response;
  });
  server_.Route("/slow-endless", [](const HttpServer::Request&) {
    HttpServer::Response response = HttpServer::Response::Html("<p>Slowly.</p>\n");
    response.endless = true;
    response.pieceDelay = std::chrono::milliseconds(20);
    return response;
  });
  Start();
  Load(server_.Url("/"));
  const int32_t height = Pane()->contentHeight;
  const int64_t dark = DarkPixels(TRect{0, 0, kWidth, kHeight});
  ASSERT_EQ(dark, kWidth * 100 + DarkPixels(TRect{0, 100, kWidth, kHeight - 100}));
  ASSERT_GT(dark, kWidth * 100);
  auto expectShownPageKept = [&] {
    EXPECT_EQ(RootUrl(), server_.Url("/"));
    EXPECT_EQ(TitleText(), "Shown");
    EXPECT_EQ(Pane()->contentHeight, height);
    EXPECT_EQ(DarkPixels(TRect{0, 0, kWidth, kHeight}), dark);
    EXPECT_EQ(CountStarting("command 25 1"), 0);
    EXPECT_EQ(CountStarting("title"), 0);
  };

  Settle();
  journal_.clear();
  const std::string endless = server_.Url("/endless");
  Navigate(endless);
  const auto limit = std::chrono::steady_clock::now() + kHangGuard;
  bool replaced = false;
  while (Find("navigating 0") == journal_.size() && std::chrono::steady_clock::now() < limit) {
    Pass();
    if (RootUrl() == server_.Url("/")) {
      ASSERT_FALSE(replaced) << "the page shown came back";
      ASSERT_EQ(Pane()->contentHeight, height);
      ASSERT_EQ(TitleText(), "Shown");
    } else {
      ASSERT_EQ(RootUrl(), endless);
      ASSERT_GT(Pane()->displayItemCount, 0) << "the new page showed with nothing to draw";
      replaced = true;
    }
  }
  EXPECT_TRUE(replaced);
  const size_t low = Find("error 0 " + endless), shown = Find("command 25 1"),
               error = Find("content error -6 0 " + endless), ended = Find("loading 0");
  EXPECT_EQ(CountStarting("error 0 "), 1);
  EXPECT_EQ(CountStarting("content error"), 1);
  EXPECT_LT(low, ended);
  EXPECT_LT(shown, ended);
  EXPECT_LT(error, ended);
  ExpectLoadEndedLast();
  EXPECT_TRUE(ClosedByTheKit(ConnectionOf("/endless")));
  // Its beginning shows, and a history of two pages.
  Settle();
  EXPECT_GT(DarkPixels(TRect{0, 0, kWidth, 40}), 0);
  EXPECT_GT(Pane()->contentHeight, 2 * kHeight);
  EXPECT_EQ(TBrowserLib_WindowHistoryCanBackForw(lib_, window_, -1, nullptr, nullptr, 0), 1);

  Load(server_.Url("/"));
  Settle();
  journal_.clear();
  Navigate(server_.Url("/slow-endless"));
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  while (std::chrono::steady_clock::now() < until) Pass();
  ASSERT_EQ(TBrowserLib_WindowAbort(lib_, window_), 0);
  Settle();
  ExpectLoadEndedLast();
  EXPECT_TRUE(ClosedByTheKit(ConnectionOf("/slow-endless")));
  expectShownPageKept();
}

}  // namespace
}  // namespace nfkit::testing
