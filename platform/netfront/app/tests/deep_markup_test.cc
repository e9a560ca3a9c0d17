// Pages whose markup alone would hold one pass of the loop for seconds, loaded from a server on
// the loopback interface: elements nested 100,000 deep, and a script that writes an opening tag
// for as long as it may run. Each is built over many passes, none parsing or making more than a
// slice of its text; the page is shown, and the next page loads after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/testing/http_server.h"
#include "platform/netfront/app/pane.h"
#include "platform/netfront/app/tests/kit_test_support.h"
#include "platform/netfront/page/page_impl.h"

namespace nfkit::testing {
namespace {

using tessar::testing::HttpServer;

// A slice ends at the first node or character reference that reaches its end.
constexpr size_t kPastSlice = 256;
// Pages here are longer than this, so that they take several slices.
constexpr size_t kSeveralSlices = 128 * 1024;

class DeepMarkupTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    server_.Route("/deep", [](const HttpServer::Request&) {
      std::string html = "<title>deep</title>";
      for (int i = 0; i < 100000; ++i) html += "<div>";
      return HttpServer::Response::Html(html + "deep text");
    });
    server_.Route("/write", [](const HttpServer::Request&) {
      return HttpServer::Response::Html(
          "<title>written</title><script>"
          "for (;;) document.write('<div class=\\'written by a script\\'>')</script><p>after</p>");
    });
    server_.Route("/next", [](const HttpServer::Request&) {
      return HttpServer::Response::Html("<title>next</title><p>the next page</p>");
    });
  }
  void TearDown() override {
    NetFrontTesting_Reset();
    KitTest::TearDown();
  }

  TBrowserPaneImpl* Root() { return static_cast<TBrowserPaneImpl*>(Pane()->impl); }

  // Loads `path`, titled `title`, and checks that it was built a slice at a time and shown;
  // then that the next page loads after it.
  void ExpectBuiltInSlicesThenNext(const std::string& path, const std::string& title) {
    Settle();
    journal_.clear();
    Navigate(server_.Url(path));
    // The most text one pass of the page parsed or made, and the passes that did.
    size_t largest = 0, slices = 0;
    for (int passes = 0; passes < 100000; ++passes) {
      const int32_t wait = Pass();
      for (const auto* loaded : {Root()->incoming.get(), Root()->current.get()}) {
        if (loaded == nullptr || loaded->url != server_.Url(path)) continue;
        largest = std::max(largest, loaded->page->LargestBuildSlice());
        slices = std::max(slices, loaded->page->BuildSlices());
      }
      if (wait < 0) break;
    }
    ExpectLoadEndedLast();
    EXPECT_EQ(LastTitle(), title);
    ASSERT_TRUE(Root()->current);
    page::Page& shown = *Root()->current->page;
    EXPECT_EQ(shown.Url(), server_.Url(path));
    EXPECT_GT(shown.ContentHeight(), 0);
    // Several slices, parsed, then made, one at a time.
    const size_t text = shown.impl().text.size();
    ASSERT_GT(text, kSeveralSlices);
    EXPECT_LE(largest, page::kBuildSliceBytes + kPastSlice);
    EXPECT_GE(slices, text / page::kBuildSliceBytes);

    Load(server_.Url("/next"));
    ExpectLoadEndedLast();
    EXPECT_EQ(LastTitle(), "next");
    ASSERT_TRUE(Root()->current);
    EXPECT_EQ(Root()->current->page->Url(), server_.Url("/next"));
    EXPECT_GT(Root()->current->page->ContentHeight(), 0);
  }

  HttpServer server_;
};

TEST_F(DeepMarkupTest, ADeepPageIsBuiltInSlicesShownAndLeftForTheNext) {
  // A heap that holds it whole (one that does not cuts it, and builds the cut page in one pass).
  Start(32 << 20);
  ExpectBuiltInSlicesThenNext("/deep", "deep");
}

TEST_F(DeepMarkupTest, APageThatWritesTagsWithoutEndIsBuiltInSlicesAndLeftForTheNext) {
  // The script stops after this many checkpoints, by then having written some 200 KB; the heap
  // holds its strings and the page.
  NetFrontTesting_SetScriptBudget(200000, 0);
  Start(32 << 20);
  ExpectBuiltInSlicesThenNext("/write", "written");
}

}  // namespace
}  // namespace nfkit::testing
