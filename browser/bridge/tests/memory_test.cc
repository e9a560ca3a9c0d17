// A load that outruns the kit heap, as Java sees it: a page of no length that never ends is cut
// and shown from its beginning, and its load ends with "low memory" and the error "no memory";
// stopped before that, the page shown before stays, usable.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "browser/bridge/tests/browser_fixture.h"
#include "platform/screenawt/screenawt_testing.h"

namespace nfbridge::testing {
namespace {

using tessar::testing::HttpServer;

std::vector<uint8_t> Screen() {
  std::vector<uint8_t> pixels;
  for (int y = 0; y < 800; ++y) {
    for (int x = 0; x < 600; ++x) pixels.push_back(screenawt::testing::Pixel(x, y));
  }
  return pixels;
}

class MemoryTest : public BrowserTest {};

TEST_F(MemoryTest, AnEndlessPageIsCutAndShownAndAStoppedOneKeepsThePageShown) {
  ServePage("/first", BandPage("First", 1000, 0, 100));
  ServePage("/second", BandPage("Second", 3000, 200, 100));
  server_.Route("/endless", [](const HttpServer::Request&) {
    HttpServer::Response response =
        HttpServer::Response::Html("<title>Endless</title><p>More and more text.</p>\n");
    response.endless = true;
    return response;
  });
  server_.Route("/slow-endless", [](const HttpServer::Request&) {
    HttpServer::Response response = HttpServer::Response::Html("<p>Slowly.</p>\n");
    response.endless = true;
    response.pieceDelay = std::chrono::milliseconds(20);
    return response;
  });
  ASSERT_TRUE(Start());
  LoadPage(server_.Url("/first"));

  const std::vector<JavaEvent> events = LoadPage(server_.Url("/endless"));
  SCOPED_TRACE(Describe(events));
  const int low = IndexOf(events, 13);
  const int error = IndexOf(events, kError);
  const int ended = IndexOf(events, kLoading, 0);
  ASSERT_GE(low, 0);
  ASSERT_GE(error, 0);
  EXPECT_EQ(OfType(events, 13).size(), 1u);
  EXPECT_EQ(OfType(events, kError).size(), 1u);
  EXPECT_EQ(events[static_cast<size_t>(error)].a, -6);
  EXPECT_EQ(events[static_cast<size_t>(error)].text, "no memory");
  EXPECT_LT(low, ended);
  EXPECT_LT(error, ended);
  Settle();
  // Its beginning is shown and read like any page.
  EXPECT_EQ(Url(), server_.Url("/endless"));
  EXPECT_EQ(Title(), "Endless");
  EXPECT_EQ(StringOf("getHistoryURL", -1), server_.Url("/first"));
  const std::vector<uint8_t> top = Screen();
  EXPECT_NE(std::count(top.begin(), top.end(), 0), 0) << "no text on the screen";
  EXPECT_TRUE(Bool("pageDown", "()Z"));
  EXPECT_TRUE(Bool("pageUp", "()Z"));
  EXPECT_TRUE(Screen() == top);

  // Stopped while it comes, before it outruns the heap: the page shown stays.
  LoadPage(server_.Url("/second"));
  Settle();
  const std::vector<uint8_t> shown = Screen();
  ASSERT_TRUE(GotoURL(server_.Url("/slow-endless")));
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  while (std::chrono::steady_clock::now() < until) Int("progress", "()I");
  Void("abort", "()V");
  const std::vector<JavaEvent> stopped = PumpUntilLoaded();
  EXPECT_EQ(IndexOf(stopped, kError), -1) << Describe(stopped);
  Settle();
  EXPECT_EQ(Url(), server_.Url("/second"));
  EXPECT_EQ(Title(), "Second");
  EXPECT_EQ(StringOf("getHistoryURL", -1), server_.Url("/endless"));
  EXPECT_EQ(StringOf("getHistoryURL", 1), std::nullopt);
  EXPECT_TRUE(Screen() == shown) << "the screen changed";
}

}  // namespace
}  // namespace nfbridge::testing
