// Frames: how a frameset splits the viewport, the frames of a page with their targets, items and
// boxes, and the panes the host shows them in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/netfront/page/frames.h"
#include "platform/netfront/page/tests/page_test_support.h"

namespace nfkit::page::testing {
namespace {

TEST(FrameLengthsTest, PixelsThenPercentagesThenShares) {
  const struct {
    const char* spec;
    int32_t total;
    std::vector<int32_t> sizes;
  } kCases[] = {
      {"", 600, {600}},
      {"*", 600, {600}},
      {"100,*", 600, {100, 500}},
      {"25%,*,2*", 600, {150, 150, 300}},
      {"100, 50% , 3*, *", 800, {100, 400, 225, 75}},
      {"400,400", 600, {300, 300}},         // pixels scaled down to fit
      {"80%,40%", 600, {400, 200}},         // percentages scaled down to fit
      {"100,100", 600, {300, 300}},         // no share: every size grows by its weight
      {"1*,1*,1*", 100, {33, 34, 33}},      // edges rounded, the sizes add up
      {"0*,*", 90, {0, 90}},
      {"abc,-5,*", 90, {0, 0, 90}},         // unreadable and negative lengths are 0
      {"*,*", 0, {0, 0}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.spec);
    EXPECT_EQ(SplitFrameLengths(c.spec, c.total), c.sizes);
  }
  // A value with very many entries is read only so far.
  std::string many;
  for (int i = 0; i < 1000; ++i) many += "1,";
  EXPECT_EQ(SplitFrameLengths(many, 1000).size(), kMostFrameLengths);
}

std::vector<int32_t> Parts(const TRect& r) { return {r.x, r.y, r.width, r.height}; }

const TDisplayItem* RegionItemOf(Page* page, TElement element) {
  for (const TDisplayItem& item : page->DisplayItems()) {
    if (item.kind == TDISPLAYITEM_REGION && item.element == element) return &item;
  }
  return nullptr;
}

TEST_F(PageTest, AFramesetSplitsTheViewportIntoFramesWithPanesOfTheirOwn) {
  PageSettings settings;
  settings.viewportWidth = 600;
  settings.viewportHeight = 400;
  auto page = Load(
      "<html><head><title>Set</title></head><frameset cols='200,*'>"
      "<frame name=menu src='menu.html'>"
      "<frameset rows='25%,*,*'><frame src='http://other.test/top.html'><frame>"
      "<frameset cols='50%,50%'><frame src=a.html><frame src=b.html><frame src=lost.html>"
      "</frameset></frameset><frame src=beyond.html></frameset></html>",
      settings, "http://pages.test/dir/index.html");
  EXPECT_EQ(page->ContentWidth(), 600);
  EXPECT_EQ(page->ContentHeight(), 400);
  const std::vector<Frame>& frames = page->Frames();
  const struct {
    const char* url;
    TRect rect;
  } kFrames[] = {
      {"http://pages.test/dir/menu.html", {0, 0, 200, 400}},
      {"http://other.test/top.html", {200, 0, 400, 100}},
      {"about:blank", {200, 100, 400, 150}},
      {"http://pages.test/dir/a.html", {200, 250, 200, 150}},
      {"http://pages.test/dir/b.html", {400, 250, 200, 150}},
  };
  ASSERT_EQ(frames.size(), std::size(kFrames));
  ASSERT_EQ(TPageDepot_EventTargetCount(page->Depot()), static_cast<int32_t>(std::size(kFrames)));
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(kFrames[i].url);
    EXPECT_EQ(frames[i].url, kFrames[i].url);
    EXPECT_EQ(Parts(frames[i].rect), Parts(kFrames[i].rect));
    // Each frame is a target, a region item and a box of its own, in document order.
    const TEventTarget* target = TPageDepot_EventTargetAt(page->Depot(), static_cast<int32_t>(i));
    EXPECT_EQ(target->element, frames[i].element);
    EXPECT_EQ(target->flags, TTARGET_FLAG_FRAME);
    EXPECT_EQ(Parts(target->rect), Parts(kFrames[i].rect));
    const TDisplayItem* item = RegionItemOf(page.get(), frames[i].element);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->flags, TTARGET_FLAG_FRAME);
    const TLayoutBox* box = TPageEditor_ElementBoxPix(page->Editor(), frames[i].element);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->kind, TBOX_REPLACED);
    EXPECT_EQ(Parts(box->rect), Parts(kFrames[i].rect));
    ASSERT_NE(box->parent, nullptr);
    EXPECT_EQ(box->parent->parent, nullptr);
  }
  EXPECT_EQ(frames[0].name, "menu");

  // The pane of a frame is the host's; an element that is no frame has none.
  TBrowserPane pane{};
  host_.framePanes[frames[3].element] = &pane;
  host_.framePanes[page->DisplayItems().front().element] = &pane;
  EXPECT_EQ(TPageDepot_FindPageFrameByElement(page->Depot(), frames[3].element), &pane);
  EXPECT_EQ(TPageDepot_FindPageFrameByElement(page->Depot(), frames[4].element), nullptr);
  EXPECT_EQ(TPageDepot_FindPageFrameByElement(page->Depot(), page->DisplayItems().front().element),
            nullptr);
  EXPECT_EQ(TPageDepot_FindPageFrameByElement(nullptr, frames[3].element), nullptr);

  // A new viewport splits the frames anew.
  settings.viewportWidth = 300;
  page->SetSettings(settings);
  Settle(page.get());
  ASSERT_EQ(page->Frames().size(), std::size(kFrames));
  const TRect menu{0, 0, 200, 400}, rest{200, 0, 100, 100};
  EXPECT_EQ(Parts(page->Frames()[0].rect), Parts(menu));
  EXPECT_EQ(Parts(page->Frames()[1].rect), Parts(rest));
}

TEST_F(PageTest, AnInlineFrameShowsItsDocumentInsideItsBorderInTheOrderOfThePage) {
  auto page = Load(
      "<body style='margin:0'><a href=before.html>before</a><br>"
      "<iframe src='inner.html' name=box width=200 height=100 style='border:3px solid black'>"
      "</iframe><br><a href=after.html>after</a><iframe src=' ' frameborder=0></iframe>"
      "<div style='visibility:hidden'><iframe src=hidden.html></iframe></div></body>");
  ASSERT_EQ(page->Frames().size(), 2u);
  const Frame& frame = page->Frames()[0];
  EXPECT_EQ(frame.url, "http://pages.test/inner.html");
  EXPECT_EQ(frame.name, "box");
  EXPECT_EQ(frame.rect.width, 200);
  EXPECT_EQ(frame.rect.height, 100);
  // The hidden frame is a target with a hidden box, and shows nothing.
  ASSERT_EQ(TPageDepot_EventTargetCount(page->Depot()), 5);
  const TLayoutBox* hidden =
      TPageEditor_ElementBoxPix(page->Editor(), TPageDepot_EventTargetAt(page->Depot(), 4)->element);
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(hidden->style, TBOX_STYLE_HIDDEN);
  const TEventTarget* target = TPageDepot_EventTargetAt(page->Depot(), 1);
  EXPECT_EQ(target->element, frame.element);
  EXPECT_EQ(target->flags, TTARGET_FLAG_FRAME);
  // The document shows within the frame's border.
  EXPECT_EQ(frame.rect.x, target->rect.x + 3);
  EXPECT_EQ(frame.rect.y, target->rect.y + 3);
  EXPECT_EQ(target->rect.width, 206);
  EXPECT_EQ(TPageDepot_EventTargetAt(page->Depot(), 2)->flags, TTARGET_FLAG_LINK);
  EXPECT_EQ(Parts(frame.shown), Parts(frame.rect));
  EXPECT_EQ(page->Frames()[1].url, "about:blank");
  EXPECT_EQ(TPageDepot_EventTargetAt(page->Depot(), 3)->element, page->Frames()[1].element);
  // frameborder=0 takes the border away.
  EXPECT_EQ(Parts(TPageDepot_EventTargetAt(page->Depot(), 3)->rect), Parts(page->Frames()[1].rect));
}

TEST_F(PageTest, AFrameShowsOnlyWhatTheBoxesAroundItDoNotClip) {
  auto page = Load(
      "<body style='margin:0'><div style='overflow:hidden;width:100px;height:40px'>"
      "<div style='margin-left:30px'><iframe src=a.html width=200 height=100 frameborder=0>"
      "</iframe></div></div></body>");
  ASSERT_EQ(page->Frames().size(), 1u);
  EXPECT_EQ(Parts(page->Frames()[0].rect), (std::vector<int32_t>{30, 0, 200, 100}));
  EXPECT_EQ(Parts(page->Frames()[0].shown), (std::vector<int32_t>{30, 0, 70, 40}));
}

}  // namespace
}  // namespace nfkit::page::testing
