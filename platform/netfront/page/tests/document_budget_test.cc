// A document against the kit heap: where it is cut, how much of it a page keeps, and a page that
// must share the heap with the page shown.
#include "platform/netfront/page/document_budget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/page/page_impl.h"
#include "platform/netfront/page/tests/page_test_support.h"

namespace nfkit::page::testing {
namespace {

TEST(DocumentBudgetTest, CutsNeverSplitATagACharacterOrAnEntity) {
  struct Case {
    const char* text;
    size_t length;
    bool plain;
    size_t cut;
  };
  const Case cases[] = {
      {"<p>one</p><p>two</p>", 12, false, 10},  // inside "<p>two": before its tag
      {"<p>one</p><p>two</p>", 10, false, 10},  // at a tag already
      {"<p>one</p><p>two</p>", 20, false, 16},  // more came: the last tag may be cut in two
      {"<p>one</p><p>two</p>", 99, false, 20},  // past the end: all of it
      {"no tags at all", 5, false, 5},
      {"caf\xC3\xA9!", 4, false, 3},             // not inside the two bytes of e-acute
      {"a &lt; b", 4, true, 2},                  // not inside "&lt;"
      {"a &lt; b", 6, true, 6},                  // after it
      {"x\xE2\x82\xAC", 3, true, 1},             // not inside the euro sign
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.length));
    EXPECT_EQ(c.plain ? CutAtCharacter(c.text, c.length) : CutAtTag(c.text, c.length), c.cut);
  }
  // The page shown leaves room for the text cap and the arrival of the next page.
  const int64_t limit = 8 << 20;
  EXPECT_GT(TextCap(limit), 250 * 1024);
  EXPECT_EQ(ShownPageCeiling(limit) + TextCap(limit) + kArrivalBytes, limit);
  EXPECT_EQ(TextCap(0), INT64_MAX);
  EXPECT_EQ(ShownPageCeiling(0), 0);
}

class DocumentCutTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    base_ = Heap::Kit().InUse();
    saved_ = Heap::Kit().Limit();
  }
  void TearDown() override {
    Heap::Kit().SetLimit(saved_);
    PageTest::TearDown();
  }
  // A page of `html`, whole, as far as it gets beside a page shown that holds 3 MB of the kit
  // heap's 4 (the reservation `shown`, which the test lets go to make room).
  std::unique_ptr<Page> LoadBesideShownPage(const std::string& html,
                                            std::unique_ptr<Reservation>* shown) {
    Heap::Kit().SetLimit(base_ + (4 << 20));
    *shown = std::make_unique<Reservation>();
    EXPECT_TRUE((*shown)->Resize(3 << 20));
    auto page = std::make_unique<Page>(&host_, "http://pages.test/next.html", PageSettings());
    page->SetBesideShownPage(true);
    page->SetContentType("text/html", "utf-8");
    page->AppendDocument(html.data(), html.size());
    page->FinishDocument();
    Settle(page.get());
    return page;
  }
  static std::string Paragraphs(int count) {
    std::string html = "<title>Long</title><body style='margin:0'>";
    for (int i = 0; i < count; ++i) html += "<p>Paragraph " + std::to_string(i) + " of many.</p>";
    return html;
  }
  int64_t base_ = 0;
  int64_t saved_ = 0;
};

// Alone, a document larger than the heap holds is built from its beginning up to a tag, laid out
// and drawn; the host hears of the cut once and never sees more held than the limit.
TEST_F(DocumentCutTest, ADocumentPastTheHeapIsBuiltFromItsBeginningUpToATag) {
  const std::string html = Paragraphs(20000);
  Heap::Kit().SetLimit(base_ + (2 << 20));
  Heap::Kit().ResetPeak();
  auto page = Load(html);
  EXPECT_TRUE(page->Cut());
  EXPECT_EQ(host_.cuts, 1);
  EXPECT_GT(host_.noMemory, 0);
  const std::string& kept = page->impl().text;
  ASSERT_GT(kept.size(), 1000u);
  ASSERT_LT(kept.size(), html.size());
  EXPECT_EQ(html.compare(0, kept.size(), kept), 0);
  EXPECT_EQ(html[kept.size()], '<');
  EXPECT_GT(page->ContentHeight(), 10 * 800);
  PaintScreen(page.get());
  EXPECT_GT(DarkPixels(TRect{0, 0, kWidth, 40}), 0);
  EXPECT_LE(Heap::Kit().Peak(), base_ + (2 << 20));
}

// Beside the page shown a shortage only stops the build: nothing is cut and nothing laid out
// until the host makes room; then the page is built whole.
TEST_F(DocumentCutTest, BesideThePageShownAShortageWaitsForRoom) {
  const std::string html = Paragraphs(2000);
  std::unique_ptr<Reservation> shown;
  auto page = LoadBesideShownPage(html, &shown);
  EXPECT_GT(host_.noMemory, 0);
  EXPECT_FALSE(page->Cut());
  EXPECT_EQ(host_.layouts, 0);
  EXPECT_EQ(page->impl().text, html);

  shown.reset();
  page->SetBesideShownPage(false);
  page->Retry();
  Settle(page.get());
  EXPECT_FALSE(page->Cut());
  EXPECT_GT(host_.layouts, 0);
  EXPECT_GT(page->ContentHeight(), 2000 * 10);
}

// Beside the page shown, the page's style sheet is refused for the heap, and the page is built
// without it (a document that fits) or not at all (one that does not). Once the page shown gives
// way, the sheet is asked for again, whichever it was, and the page is laid out with it.
TEST_F(DocumentCutTest, ASheetRefusedBesideThePageShownIsAskedForAgainOnceItGivesWay) {
  const std::string kSheet = "http://pages.test/tall.css";
  const std::string kTall = "body { padding-top: 20000px }";
  const struct {
    const char* what;
    int paragraphs;
    bool built;  // beside the page shown, without the sheet
  } kCases[] = {
      {"a document built without it", 20, true},
      {"no document", 2000, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    host_ = RecordingHost();
    std::unique_ptr<Reservation> shown;
    auto page = LoadBesideShownPage(
        "<link rel=stylesheet href='tall.css'>" + Paragraphs(c.paragraphs), &shown);
    ASSERT_EQ(host_.requests.size(), 1u);
    ASSERT_EQ(host_.requests[0].url, kSheet);

    // The sheet comes while the heap is full.
    auto filler = std::make_unique<Reservation>();
    ASSERT_TRUE(filler->Resize(Heap::Kit().Room()));
    page->OnResourceData(host_.requests[0].id, kTall.data(), kTall.size());
    page->OnResourceDone(host_.requests[0].id, true);
    filler.reset();
    Settle(page.get());
    EXPECT_GT(host_.noMemory, 0);
    EXPECT_EQ(page->impl().document != nullptr, c.built);
    EXPECT_EQ(host_.requests.size(), 1u);
    if (c.built) {
      EXPECT_LT(page->ContentHeight(), 20000);
    }

    shown.reset();
    page->SetBesideShownPage(false);
    page->Retry();
    Settle(page.get());
    ASSERT_EQ(host_.requests.size(), 2u) << "the refused sheet was not asked for again";
    EXPECT_EQ(host_.requests[1].url, kSheet);
    EXPECT_TRUE(page->AwaitsStyleSheets());
    page->OnResourceData(host_.requests[1].id, kTall.data(), kTall.size());
    page->OnResourceDone(host_.requests[1].id, true);
    Settle(page.get());
    EXPECT_FALSE(page->AwaitsStyleSheets());
    EXPECT_GT(page->ContentHeight(), 20000 + c.paragraphs * 10);
  }
}

// An article of 200 KB (paragraphs of words with links and bold words, tables, lists) under the
// default heap, as a page grows beside the next one's arrival: its holdings grow with its lines,
// not its words, so it is built once and whole.
TEST_F(DocumentCutTest, AnArticleOfWordsLinksAndTablesIsBuiltOnceAndWholeUnderTheDefaultHeap) {
  static const char* const kWords[] = {"library", "reader", "page", "screen", "grey",
                                       "layout",  "text",   "the",  "and",    "of"};
  std::string html = "<title>Article</title><body>";
  for (int n = 0; html.size() < 200 * 1024; ++n) {
    html += "<h2>Section " + std::to_string(n) + "</h2><p>";
    for (int w = 0; w < 120; ++w) {
      const std::string word = kWords[(n * 7 + w * 3) % 10];
      if (w % 17 == 5) {
        html += "<a href=\"s" + std::to_string(n) + ".html\">" + word + " " + word + "</a> ";
      } else if (w % 23 == 9) {
        html += "<b>" + word + "</b> ";
      } else {
        html += word + " ";
      }
    }
    html += "</p>";
    if (n % 3 == 0) {
      html += "<table border=1 cellpadding=3 width='100%'>";
      for (int r = 0; r < 5; ++r) html += "<tr><td>a b</td><td>c</td><td align=right>1</td></tr>";
      html += "</table>";
    }
    if (n % 4 == 1) html += "<ul><li>one</li><li>two</li></ul>";
  }
  const int64_t limit = base_ + (8 << 20);
  Heap::Kit().SetLimit(limit);
  Heap::Kit().ResetPeak();
  HeapCeiling ceiling(base_ + ShownPageCeiling(8 << 20));
  auto page = Load(html);
  EXPECT_FALSE(page->Cut());
  EXPECT_EQ(host_.builds, 1);
  EXPECT_EQ(host_.noMemory, 0);
  EXPECT_EQ(page->impl().text, html);
  EXPECT_LE(Heap::Kit().Peak(), base_ + ShownPageCeiling(8 << 20));
}

// A page of tiny paragraphs counts more per byte than the model says: the model would build it
// whole, but it runs short. It is cut once, to what the heap holds at the count that build came to
// at its peak, built again and shown; never left empty, never built a third time.
TEST_F(DocumentCutTest, ABuildThatRunsShortIsCutOnceToWhatItsCountSaysFits) {
  std::string html = "<title>Long</title><body style='margin:0'>";
  for (int i = 0; i < 8000; ++i) html += "<p>" + std::to_string(i) + "</p>";
  int64_t counted = 0;
  {
    Heap::Kit().ResetPeak();
    auto whole = Load(html);
    ASSERT_FALSE(whole->Cut());
    counted = Heap::Kit().Peak() - base_;
  }
  // Less than the page's count for its text, more than the model's estimate for it.
  const int64_t limit = base_ + counted * 9 / 10;
  ASSERT_GT(limit - base_, static_cast<int64_t>(html.size()) * (kBuildBytesPerTextByte + 1));
  Heap::Kit().SetLimit(limit);
  Heap::Kit().ResetPeak();
  host_ = RecordingHost();
  auto page = Load(html);
  EXPECT_TRUE(page->Cut());
  EXPECT_EQ(host_.builds, 2);
  EXPECT_GT(host_.noMemory, 0);
  EXPECT_FALSE(page->DisplayItems().empty());
  EXPECT_GT(page->ContentHeight(), 800);
  // Nearly as much as fits at the page's own count: not a quarter less, and no more.
  const double kept = static_cast<double>(page->impl().text.size());
  const double fits = static_cast<double>(limit - base_) * html.size() / counted;
  EXPECT_GT(kept, 0.9 * fits);
  EXPECT_LE(kept, fits);
  PaintScreen(page.get());
  EXPECT_GT(DarkPixels(TRect{0, 0, kWidth, 60}), 0);
  EXPECT_LE(Heap::Kit().Peak(), limit);
}

}  // namespace
}  // namespace nfkit::page::testing
