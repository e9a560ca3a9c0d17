// A load that outruns the kit heap, as Java sees it: a page of no length that never ends is cut
// and shown from its beginning, and its load ends with "low memory" and the error "no memory";
// stopped before that, the page shown before stays, usable. A page cut for the heap can always be
// left, whatever Java asked of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "browser/bridge/tests/browser_fixture.h"
#include "common/jni/scoped_local_ref.h"
#include "platform/netfront/include/netfront_testing.h"
#include "platform/netfront/page/document_budget.h"
#include "platform/screenawt/screenawt_testing.h"

namespace nfbridge::testing {
namespace {

using tessar::jni::ScopedLocalRef;
using tessar::testing::HttpServer;

std::vector<uint8_t> Screen() {
  std::vector<uint8_t> pixels;
  for (int y = 0; y < 800; ++y) {
    for (int x = 0; x < 600; ++x) pixels.push_back(screenawt::testing::Pixel(x, y));
  }
  return pixels;
}

class MemoryTest : public BrowserTest {
 protected:
  // Java's questions about the screen shown: its regions, and the active items of each (when
  // `whole`, every region listed has one). The text of the first item, or nullopt when there is
  // none.
  std::optional<std::string> AskAboutTheScreen(bool whole) {
    ScopedLocalRef<jobjectArray> regions(
        env_, static_cast<jobjectArray>(Object("getRegions", "()[Ljava/awt/Rectangle;")));
    const jsize count = regions.get() != nullptr ? env_->GetArrayLength(regions.get()) : 0;
    std::optional<std::string> first;
    for (jsize region = 0; region < count; ++region) {
      ScopedLocalRef<jobjectArray> items(
          env_, static_cast<jobjectArray>(
                    Object("getActiveItems", "(I)[Lcom/tessar/browser/NF3_ACTIVEITEM;", region)));
      EXPECT_TRUE(!whole || items.get() != nullptr) << "region " << region << " of " << count;
      if (region != 0 || items.get() == nullptr || env_->GetArrayLength(items.get()) == 0) continue;
      ScopedLocalRef<jobject> item(env_, env_->GetObjectArrayElement(items.get(), 0));
      ScopedLocalRef<jclass> item_class(env_, env_->GetObjectClass(item.get()));
      ScopedLocalRef<jstring> text(
          env_, static_cast<jstring>(env_->GetObjectField(
                    item.get(), env_->GetFieldID(item_class.get(), "text", "Ljava/lang/String;"))));
      if (text.get() != nullptr) first = String(text.get());
    }
    return first;
  }
};

// A check box and its text, then links one after another: a body of some 40,000 children as sent.
std::string LinksPage(int links) {
  std::string html = "<html><head><title>Links</title></head><body><input type=checkbox> Keep ";
  for (int i = 0; i < links; ++i) {
    html += "<a href='/p" + std::to_string(i) + "'>link " + std::to_string(i) + "</a> ";
  }
  return html + "</body></html>";
}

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

// Java's questions about a page that the heap cut (its regions and their items, screen after
// screen) are answered whole while Java's loop turns between screens, and, however many it asks
// in one go, never keep the next page from loading nor Back from coming back to it: the room the
// next page needs to arrive stays free. Several times over, as a shortage that depends on where
// the page was cut need not show on every load.
TEST_F(MemoryTest, APageCutForTheHeapAnswersJavaAndIsLeftWhateverJavaAsked) {
  ServePage("/links", LinksPage(20000));
  ServePage("/next", BandPage("Next", 1000, 0, 100));
  // Half the default heap: the page is cut at half the text, and built in half the time (it is
  // built several times on its way to being cut, slowly in a sanitizer build).
  constexpr int64_t kHeap = 4 << 20;
  ASSERT_TRUE(Start({{"heaplimit", std::to_string(kHeap)}}));
  constexpr std::chrono::minutes kBuilds(2);
  ASSERT_TRUE(GotoURL(server_.Url("/links")));
  const std::vector<JavaEvent> cut = PumpUntilLoaded(kBuilds);
  ASSERT_GE(IndexOf(cut, 13), 0) << "the page was not cut: " << Describe(cut);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Settle();
    ASSERT_EQ(Title(), "Links");
    // From the top (the history brings the page back where it was left).
    for (int up = 0; up < 100 && Bool("pageUp", "()Z"); ++up) {
    }
    Settle();
    // The check box's text is found beside it, among all the body's children.
    EXPECT_EQ(AskAboutTheScreen(true), "Keep");
    for (int screen = 1; screen <= 6; ++screen) {
      SCOPED_TRACE("screen " + std::to_string(screen));
      ASSERT_TRUE(Bool("pageDown", "()Z"));
      Settle();
      EXPECT_NE(AskAboutTheScreen(true), std::nullopt);
    }
    // Screen after screen without a turn of the loop: the answers may run short, never the room
    // of the next page.
    for (int screen = 0; screen < 12; ++screen) {
      ASSERT_TRUE(Bool("pageDown", "()Z"));
      AskAboutTheScreen(false);
    }
    // Beyond the page shown's ceiling, only what the bridge keeps of the last answers.
    EXPECT_LE(NetFrontTesting_HeapInUse(), nfkit::page::ShownPageCeiling(kHeap) + 16 * 1024)
        << "the answers took the room of the next page";
    EXPECT_EQ(Title(), "Links");
    ASSERT_TRUE(GotoURL(server_.Url("/next")));
    PumpUntilLoaded();
    EXPECT_EQ(Title(), "Next");
    ASSERT_TRUE(Bool("historyNavigate", "(I)Z", -1));
    PumpUntilLoaded(kBuilds);
  }
  Settle();
  EXPECT_EQ(Title(), "Links");
  EXPECT_EQ(Url(), server_.Url("/links"));
}

}  // namespace
}  // namespace nfbridge::testing
