// A page as its bytes and subresources come: style sheets fetched before the document is shown,
// layouts only when enough has come, the head's addresses and refresh, the heap account.
#include <gtest/gtest.h>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/page/tests/fake_clock.h"
#include "platform/netfront/page/tests/page_image_files.h"
#include "platform/netfront/page/tests/page_test_support.h"

namespace nfkit::page::testing {
namespace {

using screenawt::testing::Pixel;

class PageLoadingTest : public PageTest {
 protected:
  std::unique_ptr<Page> Start() {
    auto page = std::make_unique<Page>(&host_, "http://pages.test/dir/index.html", PageSettings());
    page->SetContentType("text/html", "utf-8");
    return page;
  }
  static void Append(Page* page, const std::string& text) { page->AppendDocument(text.data(), text.size()); }
  // `pieces` paragraphs of the document, one at a time, each followed by a pass, `stepMs` apart.
  static void Trickle(Page* page, int pieces, int stepMs) {
    const std::string paragraph = "<p>" + std::string(500, 'w') + "</p>\n";
    for (int i = 0; i < pieces; ++i) {
      Append(page, paragraph);
      page->Update(100);
      FakeClock::ms += stepMs;
    }
  }
  void Answer(Page* page, const std::string& url, const std::string& text, bool ok = true) {
    const RecordingHost::Request* request = host_.Find(url);
    ASSERT_NE(request, nullptr) << url;
    page->OnResourceData(request->id, text.data(), text.size());
    page->OnResourceDone(request->id, ok);
  }
};

TEST_F(PageLoadingTest, StyleSheetsAreFetchedBeforeThePageIsShown) {
  auto page = Start();
  Append(page.get(), "<html><head><link rel=stylesheet href='../s.css'></head><body style='margin:0'>"
                     "<div class=box></div><div class=inner></div></body></html>");
  page->FinishDocument();
  Settle(page.get());
  ASSERT_NE(host_.Find("http://pages.test/s.css"), nullptr);
  EXPECT_EQ(host_.requests.front().kind, ResourceKind::StyleSheet);
  EXPECT_EQ(host_.layouts, 0);  // nothing is shown unstyled
  EXPECT_FALSE(page->Complete());

  Answer(page.get(), "http://pages.test/s.css",
         "@import url(more/t.css); .box { width: 60px; height: 40px; background: #000 }");
  Settle(page.get());
  ASSERT_NE(host_.Find("http://pages.test/more/t.css"), nullptr);  // relative to its sheet
  EXPECT_EQ(host_.layouts, 0);
  Answer(page.get(), "http://pages.test/more/t.css", ".inner { height: 20px; background: #808080 }");
  Settle(page.get());
  EXPECT_EQ(host_.layouts, 1);
  EXPECT_TRUE(page->Complete());
  PaintScreen(page.get());
  EXPECT_EQ(DarkPixels({0, 0, 60, 40}), 60 * 40);
  EXPECT_EQ(Pixel(61, 10), 255);
  EXPECT_GT(Pixel(10, 50), 0);  // the imported rule's grey
  EXPECT_LT(Pixel(10, 50), 255);
}

TEST_F(PageLoadingTest, AStyleSheetThatFailsLeavesThePageUnstyled) {
  auto page = Start();
  Append(page.get(), "<link rel=stylesheet href='gone.css'><p>words</p>");
  page->FinishDocument();
  Settle(page.get());
  Answer(page.get(), "http://pages.test/dir/gone.css", "", false);
  Settle(page.get());
  EXPECT_EQ(host_.layouts, 1);
  EXPECT_TRUE(page->Complete());
}

TEST_F(PageLoadingTest, LaysOutWhenEnoughHasComeNeverForEachPiece) {
  FakeClock clock;
  auto page = Start();
  // Pieces that come quickly: nothing is laid out until the end.
  Trickle(page.get(), 40, 5);
  EXPECT_EQ(host_.layouts, 0);
  // Pieces over a slow connection: a layout now and then, far fewer than the pieces.
  Trickle(page.get(), 200, 100);
  EXPECT_GE(host_.layouts, 1);
  EXPECT_LE(host_.layouts, 5);
  // What is shown of a document still coming may move: no early page-ready over it.
  EXPECT_NE(page->DisplayItems().at(0).flags & TDISPLAYITEM_FLAG_PENDING, 0);
  const int before = host_.layouts;
  page->FinishDocument();
  Settle(page.get());
  EXPECT_EQ(host_.layouts, before + 1);
  EXPECT_EQ(page->DisplayItems().at(0).flags & TDISPLAYITEM_FLAG_PENDING, 0);
  EXPECT_GE(page->ContentHeight(), 240 * 17);
}

// The port's tick wraps after 2^31 ms: a page loading just then keeps its pace, and decodes its
// images, as at any other time.
TEST_F(PageLoadingTest, ThePaceHoldsAcrossTheWrapOfTheTick) {
  FakeClock clock;
  auto tickAt = [](int32_t tick) {  // the tick starts again from 0, then moves on to `tick`
    slimSystemInitializePeer();
    FakeClock::ms += tick;
  };
  tickAt(INT32_MAX - 2000);  // two seconds short of the wrap
  auto page = Start();
  Append(page.get(), "<img src='a.png' width=8 height=8><img src='b.png' width=8 height=8>");
  Trickle(page.get(), 40, 100);  // across the wrap
  EXPECT_GE(host_.layouts, 1);
  EXPECT_LE(host_.layouts, 5);
  // Both images are decoded in one pass that starts just short of the wrap.
  tickAt(INT32_MAX - 30);
  page->FinishDocument();
  const std::string png = Png(8, 8, GreyPixels(8, 8, [](int, int) { return 0; }));
  Answer(page.get(), "http://pages.test/dir/a.png", png);
  Answer(page.get(), "http://pages.test/dir/b.png", png);
  Settle(page.get());
  EXPECT_TRUE(page->Complete());
}

TEST_F(PageLoadingTest, ReportsTitleBaseAndRefreshOnce) {
  auto page = Start();
  Append(page.get(), "<html><head><base href='http://other.test/base/'><title>One</title>"
                     "<meta http-equiv='Refresh' content=\"7; URL='next.html'\"></head>"
                     "<body><a href='x.html'>x</a><img src='i.png'></body></html>");
  page->FinishDocument();
  Settle(page.get());
  EXPECT_EQ(page->BaseUrl(), "http://other.test/base/");
  EXPECT_EQ(host_.titles, std::vector<std::string>{"One"});
  ASSERT_EQ(host_.refreshes.size(), 1u);
  EXPECT_EQ(host_.refreshes[0].first, "next.html");
  EXPECT_EQ(host_.refreshes[0].second, 7);
  ASSERT_EQ(page->Targets().size(), 1u);
  EXPECT_EQ(page->Targets()[0].href, "http://other.test/base/x.html");
  EXPECT_NE(host_.Find("http://other.test/base/i.png"), nullptr);
}

TEST_F(PageLoadingTest, EverythingThePageHoldsIsAccountedAndGivenBack) {
  const int64_t before = nfkit::Heap::Kit().InUse();
  {
    std::string html = "<body>";
    for (int i = 0; i < 300; ++i) html += "<p>A paragraph of some words, <a href=x>a link</a>.</p>";
    auto page = Load(html + "</body>");
    EXPECT_GT(nfkit::Heap::Kit().InUse() - before, static_cast<int64_t>(html.size()));
  }
  EXPECT_EQ(nfkit::Heap::Kit().InUse(), before);

  // Past the limit the page keeps what it can and says so; it never holds more than allowed.
  const int64_t limit = nfkit::Heap::Kit().Limit();
  nfkit::Heap::Kit().SetLimit(before + 20000);
  {
    std::string html = "<body>";
    for (int i = 0; i < 300; ++i) html += "<p>A paragraph of some words, <a href=x>a link</a>.</p>";
    auto page = Load(html + "</body>");
    EXPECT_GT(host_.noMemory, 0);
    EXPECT_LE(nfkit::Heap::Kit().InUse(), before + 20000);
    PaintScreen(page.get());
  }
  nfkit::Heap::Kit().SetLimit(limit);
  EXPECT_EQ(nfkit::Heap::Kit().InUse(), before);
}

// A cell may span at most 1000 columns, as HTML has it: the layout engine makes a cell of its grid
// for every column spanned, and a larger span from a page would ask for all the memory there is.
TEST_F(PageLoadingTest, ACellSpansAtMostAThousandColumns) {
  for (const char* span : {"2147483647", "99999999999", "1001"}) {
    SCOPED_TRACE(span);
    auto page = Load(std::string("<body style='margin:0'><table cellspacing=0 border=0>") +
                     "<tr><td colspan=" + span + ">wide</td></tr>"
                     "<tr><td style='width:4px;height:20px;background:#000'></td></tr></table>");
    EXPECT_TRUE(page->Complete());
    EXPECT_GT(page->ContentHeight(), 20);
  }
}

TEST_F(PageLoadingTest, Html4AttributesShapeThePage) {
  auto page = Load(
      "<body bgcolor='#808080' text=white style='margin:0'>"
      "<table cellpadding=10 cellspacing=0 bgcolor=black><tr><td>x</td></tr></table>"
      "<img src=p.png width=30 height=30 align=right><hr size=6 noshade></body>");
  PaintScreen(page.get());
  EXPECT_EQ(Pixel(kWidth - 1, kHeight - 1), Pixel(300, 700));  // the body's grey everywhere
  EXPECT_GT(Pixel(300, 700), 0);
  EXPECT_LT(Pixel(300, 700), 255);
  EXPECT_EQ(Pixel(3, 3), 0);  // the table's black, padded around the cell's text
  EXPECT_EQ(DarkPixels({0, 0, 10, 10}), 100);
  TRect image{};
  for (const TDisplayItem& item : page->DisplayItems()) {
    if (item.image != nullptr) image = item.rect;
  }
  EXPECT_EQ(image.x + image.width, kWidth);  // floated right
}

}  // namespace
}  // namespace nfkit::page::testing
