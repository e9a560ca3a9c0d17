// What the bridge reads of a laid-out page: display items and event targets in document order,
// element queries through the kit's C functions, hit tests, the early page-ready walk, and stale
// records refused.
#include <gtest/gtest.h>

#include "platform/netfront/page/tests/page_image_files.h"
#include "platform/netfront/page/tests/page_test_support.h"

namespace nfkit::page::testing {
namespace {

// The first screen's walk as the bridge makes it before a page has finished loading: every
// content item meeting the screen must be ready.
bool FirstScreenReady(Page* page, const TRect& screen) {
  for (const TDisplayItem& item : page->DisplayItems()) {
    if (item.kind != TDISPLAYITEM_CONTENT) continue;
    TRect rect{};
    TWWWImage* image = item.image;
    if (item.isRoot) {
      rect = screen;
    } else if (TPageEditor_ElementBindType(page->Editor(), item.element) == TELEMENT_BIND_IMAGE) {
      image = TPageDepot_PageImageBoxPix(page->Depot(), item.element, &rect);
    } else if (TPageEditor_ElementBindType(page->Editor(), item.element) == TELEMENT_BIND_BOX) {
      TPageEditor_ElementRectForInval(page->Editor(), item.element, &rect);
    }
    TPageEditor_TransCoordToDoc(page->Editor(), &rect);
    if (rect.width <= 0 || rect.height <= 0 || rect.x >= screen.x + screen.width ||
        rect.y >= screen.y + screen.height || rect.x + rect.width <= screen.x ||
        rect.y + rect.height <= screen.y) {
      continue;
    }
    if (item.flags & TDISPLAYITEM_FLAG_PENDING) return false;
    if (image == nullptr) {
      if (TPageEditor_ElementFlags(page->Editor(), item.element) & TELEMENT_FLAGS_READY_MASK) continue;
      image = TPageEditor_ElementImage(page->Editor(), item.element);
      if (image == nullptr) return false;
    }
    const TPixelMap* map = TWWWImage_LockPixelMap(image);
    const bool whole = map != nullptr && map->decodedRows == map->height;
    TWWWImage_UnlockPixelMap(image);
    if (!whole) return false;
  }
  return true;
}

bool Inside(const TRect& r, int32_t x, int32_t y) {
  return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
}

TEST_F(PageTest, DisplayItemsAndTargetsOfASmallPageComeInDocumentOrder) {
  auto page = Load(
      "<body style='margin:0;width:300px'><p>Some text and <a href='one.html'>a link long enough "
      "to run over two lines of this narrow page</a>.</p>"
      "<img src='pic.png' width=40 height=30 usemap='#m'><map name=m>"
      "<area shape=rect coords='0,0,20,30' href='left.html'></map>"
      "<form><input name=q value=x><input type=hidden name=h><select name=s><option>One</select>"
      "</form><iframe src='f.html' width=100 height=50></iframe></body>");
  const std::vector<Target>& targets = page->Targets();
  ASSERT_EQ(targets.size(), 5u);
  EXPECT_EQ(targets[0].flags, TTARGET_FLAG_LINK);
  EXPECT_EQ(targets[0].href, "http://pages.test/one.html");
  EXPECT_GE(targets[0].fragments.size(), 2u);  // one rectangle per line it runs over
  EXPECT_GT(targets[0].fragments[1].y, targets[0].fragments[0].y);
  EXPECT_EQ(targets[1].flags, TTARGET_FLAG_AREA);
  EXPECT_EQ(targets[1].href, "http://pages.test/left.html");
  EXPECT_EQ(targets[1].rect.width, 20);
  EXPECT_EQ(targets[2].flags, TTARGET_FLAG_CONTROL);  // the text box; the hidden one is none
  EXPECT_EQ(targets[3].flags, TTARGET_FLAG_CONTROL);
  EXPECT_EQ(targets[4].flags, TTARGET_FLAG_FRAME);
  EXPECT_EQ(targets[4].rect.width, 100 + 4);  // with its border
  for (size_t i = 1; i < targets.size(); ++i) EXPECT_GT(targets[i].rect.y, targets[0].rect.y);

  const std::vector<TDisplayItem>& items = page->DisplayItems();
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items[0].isRoot, 1);
  EXPECT_EQ(items[0].kind, TDISPLAYITEM_CONTENT);
  EXPECT_EQ(items[0].rect.height, page->ContentHeight());
  int regions = 0, images = 0, text = 0;
  for (const TDisplayItem& item : items) {
    EXPECT_NE(item.element, 0);
    if (item.kind == TDISPLAYITEM_REGION) {
      ASSERT_LT(static_cast<size_t>(regions), targets.size());
      EXPECT_EQ(item.element, targets[static_cast<size_t>(regions)].element);
      EXPECT_EQ(item.flags, targets[static_cast<size_t>(regions)].flags);
      ++regions;
    } else if (item.image != nullptr) {
      ++images;
      EXPECT_EQ(TPageEditor_ElementBindType(page->Editor(), item.element), TELEMENT_BIND_IMAGE);
    } else if (!item.isRoot) {
      ++text;
      // Text and controls have nothing to wait for.
      EXPECT_NE(TPageEditor_ElementFlags(page->Editor(), item.element) & TELEMENT_FLAGS_READY_MASK, 0);
    }
  }
  EXPECT_EQ(regions, 5);
  EXPECT_EQ(images, 1);
  EXPECT_GE(text, 3);  // the paragraph, the link, the text box, the select

  // Hit tests find the link on either of its lines, the area over the image, nothing on text.
  const TRect& second = targets[0].fragments[1];
  EXPECT_EQ(page->TargetAt(second.x + 2, second.y + second.height / 2), targets[0].element);
  EXPECT_EQ(page->TargetAt(targets[1].rect.x + 5, targets[1].rect.y + 5), targets[1].element);
  EXPECT_EQ(page->TargetAt(targets[2].rect.x + 5, targets[2].rect.y + 5), targets[2].element);
  EXPECT_EQ(page->TargetAt(2, targets[0].fragments[0].y + 2), 0);
  TRect rect;
  ASSERT_EQ(TPageEditor_ElementRectForInval(page->Editor(), targets[2].element, &rect), 1);
  EXPECT_TRUE(Inside(rect, targets[2].rect.x + 1, targets[2].rect.y + 1));
}

TEST_F(PageTest, StaleRecordsAndIdsAreRefused) {
  auto page = Load("<body><p>text</p><img src='a.png' width=5 height=5></body>");
  TElement text = 0, image = 0;
  for (const TDisplayItem& item : page->DisplayItems()) {
    if (!item.isRoot && item.image == nullptr) text = item.element;
    if (item.image != nullptr) image = item.element;
  }
  ASSERT_NE(text, 0);
  ASSERT_NE(image, 0);
  TWWWImage* picture = TPageEditor_ElementImage(page->Editor(), image);
  ASSERT_NE(picture, nullptr);
  TRect rect{1, 2, 3, 4};
  EXPECT_EQ(TPageEditor_ElementRectForInval(page->Editor(), 0, &rect), 0);
  EXPECT_EQ(rect.width, 0);
  EXPECT_EQ(TPageEditor_ElementBindType(page->Editor(), text + 100000), TELEMENT_BIND_NONE);

  // Another text zoom builds the document again: the old elements are gone.
  PageSettings bigger;
  bigger.fontZoom = 200;
  page->SetSettings(bigger);
  Settle(page.get());
  EXPECT_EQ(TPageEditor_ElementBindType(page->Editor(), text), TELEMENT_BIND_NONE);
  EXPECT_EQ(TPageEditor_ElementFlags(page->Editor(), text), 0);
  EXPECT_EQ(TPageEditor_ElementImage(page->Editor(), image), nullptr);
  EXPECT_EQ(TPageDepot_PageImageBoxPix(page->Depot(), image, &rect), nullptr);

  // A page that is gone: its editor, depot and images are refused.
  TPageEditor* editor = page->Editor();
  TPageDepot* depot = page->Depot();
  TElement live = page->DisplayItems()[0].element;
  EXPECT_EQ(TPageEditor_ElementBindType(editor, live), TELEMENT_BIND_BOX);
  page.reset();
  EXPECT_EQ(TPageEditor_ElementBindType(editor, live), TELEMENT_BIND_NONE);
  EXPECT_EQ(TPageDepot_PageImageBoxPix(depot, live, &rect), nullptr);
  EXPECT_EQ(TWWWImage_LockPixelMap(picture), nullptr);
  TWWWImage_UnlockPixelMap(picture);
}

TEST_F(PageTest, TheFirstScreenIsReadyOnceItsImagesAreWhole) {
  auto page = Load("<body style='margin:0'><p>Text first</p><img src='top.png' width=50 height=50>"
                   "<div style='height:2000px'></div><img src='below.png' width=50 height=50></body>");
  const TRect screen{0, 0, kWidth, kHeight};
  EXPECT_FALSE(FirstScreenReady(page.get(), screen));  // the first image has not come

  const RecordingHost::Request* top = host_.Find("http://pages.test/top.png");
  ASSERT_NE(top, nullptr);
  const std::string file = Png(50, 50, GreyPixels(50, 50, [](int x, int) { return x * 5; }));
  page->OnResourceData(top->id, file.data(), file.size());
  page->OnResourceDone(top->id, true);
  ASSERT_TRUE(page->Update(100));  // rows are still being revealed after one pass
  EXPECT_FALSE(FirstScreenReady(page.get(), screen));
  Settle(page.get());
  EXPECT_TRUE(FirstScreenReady(page.get(), screen));  // the image below the screen does not count
  EXPECT_FALSE(page->Complete());
  EXPECT_FALSE(FirstScreenReady(page.get(), TRect{0, 1800, kWidth, kHeight}));
}

}  // namespace
}  // namespace nfkit::page::testing
