// Images as a reader sees them come: rows revealed over several passes, each format decoded,
// a late size that moves the text below, a scaled image, an image that cannot be had.
#include <gtest/gtest.h>

#include "platform/netfront/page/tests/page_image_files.h"
#include "platform/netfront/page/tests/page_test_support.h"

namespace nfkit::page::testing {
namespace {

using screenawt::testing::Pixel;

constexpr char kPage[] = "http://pages.test/index.html";

class PageImageTest : public PageTest {
 protected:
  // Answers the request for `url` with `file` (whole) and runs one pass.
  void Answer(Page* page, const std::string& url, const std::string& file, bool ok = true) {
    const RecordingHost::Request* request = host_.Find(url);
    ASSERT_NE(request, nullptr) << url;
    if (!file.empty()) page->OnResourceData(request->id, file.data(), file.size());
    page->OnResourceDone(request->id, ok);
  }
  // The image of the page's only <img>.
  static TWWWImage* OnlyImage(Page* page) {
    for (const TDisplayItem& item : page->DisplayItems()) {
      if (item.image != nullptr && !item.isRoot) return item.image;
    }
    return nullptr;
  }
};

TEST_F(PageImageTest, ImageIsRevealedInRowsOverSeveralPasses) {
  auto page = Load("<body style='margin:0'><img src='dark.png'></body>");
  const int kRows = 200;
  Answer(page.get(), "http://pages.test/dark.png", Png(40, kRows, GreyPixels(40, kRows, [](int, int) { return 0; })));
  TWWWImage* image = OnlyImage(page.get());
  ASSERT_NE(image, nullptr);

  std::vector<int32_t> rowsSeen;
  host_.invalidated.clear();
  while (page->Update(100)) {
    const TPixelMap* map = TWWWImage_LockPixelMap(image);
    ASSERT_NE(map, nullptr);
    rowsSeen.push_back(map->decodedRows);
    EXPECT_EQ(map->height, kRows);
    if (map->decodedRows < kRows) {
      // What a repaint shows now: the decoded rows dark, the rows below still white.
      PaintScreen(page.get());
      EXPECT_EQ(Pixel(20, map->decodedRows - 1), 0);
      EXPECT_EQ(Pixel(20, map->decodedRows), 255);
    }
    TWWWImage_UnlockPixelMap(image);
  }
  ASSERT_GE(rowsSeen.size(), 3u);  // several passes
  EXPECT_TRUE(std::is_sorted(rowsSeen.begin(), rowsSeen.end()));
  EXPECT_LT(rowsSeen.front(), kRows);
  EXPECT_EQ(TWWWImage_LockPixelMap(image)->decodedRows, kRows);
  TWWWImage_UnlockPixelMap(image);
  // Each pass asked for the band it revealed to be painted, and the bands cover the image.
  int32_t covered = 0;
  for (const TRect& area : host_.invalidated) covered = std::max(covered, area.y + area.height);
  EXPECT_EQ(covered, kRows);
  EXPECT_TRUE(page->Complete());
  EXPECT_GE(page->ContentHeight(), kRows);
  PaintScreen(page.get());
  EXPECT_EQ(DarkPixels({0, 0, 40, kRows}), 40 * kRows);
}

TEST_F(PageImageTest, EachFormatIsDecoded) {
  const auto stripes = GreyPixels(16, 16, [](int, int y) { return y < 8 ? 0 : 255; });
  const struct { const char* name; std::string file; } kFiles[] = {
      {"a.png", Png(16, 16, stripes)}, {"a.jpg", Jpeg(16, 16, stripes)}, {"a.gif", Gif(16, 16, stripes)}};
  for (const auto& file : kFiles) {
    SCOPED_TRACE(file.name);
    StartScreen(kWidth, kHeight);
    auto page = Load(std::string("<body style='margin:0'><img src='") + file.name + "'></body>");
    Answer(page.get(), std::string("http://pages.test/") + file.name, file.file);
    Settle(page.get());
    EXPECT_TRUE(page->Complete());
    PaintScreen(page.get());
    EXPECT_GE(DarkPixels({0, 0, 16, 8}), 16 * 8 - 8);  // the black top half (JPEG may blur an edge)
    EXPECT_LE(DarkPixels({0, 8, 16, 8}), 8);
  }
}

TEST_F(PageImageTest, AnImageWhoseSizeArrivesLateMovesWhatFollows) {
  auto page = Load("<body style='margin:0'><img src='late.png'><div id=after style='height:10px;"
                   "background:#000'></div></body>");
  const int32_t before = page->ContentHeight();
  const int layouts = host_.layouts;
  const std::string file = Png(30, 120, GreyPixels(30, 120, [](int, int) { return 128; }));
  const RecordingHost::Request* request = host_.Find("http://pages.test/late.png");
  ASSERT_NE(request, nullptr);
  // Only the header has come: the size is known, the pixels are not.
  page->OnResourceData(request->id, file.data(), 40);
  Settle(page.get());
  EXPECT_GT(host_.layouts, layouts);
  EXPECT_GE(page->ContentHeight(), before + 120 - 20);
  PaintScreen(page.get());
  EXPECT_EQ(DarkPixels({0, 0, kWidth, 100}), 0);          // the image's box, still empty
  EXPECT_GT(DarkPixels({0, 120, kWidth, 30}), 10 * 100);  // the block below it moved down
}

TEST_F(PageImageTest, AnImageIsShownAtTheSizeItsElementGives) {
  auto page = Load("<body style='margin:0'><img src='big.png' width=20 height=10></body>");
  Answer(page.get(), "http://pages.test/big.png", Png(40, 20, GreyPixels(40, 20, [](int, int) { return 0; })));
  Settle(page.get());
  PaintScreen(page.get());
  TRect box{};
  for (const TDisplayItem& item : page->DisplayItems()) {
    if (item.image != nullptr) box = item.rect;
  }
  EXPECT_EQ(box.width, 20);
  EXPECT_EQ(box.height, 10);
  EXPECT_EQ(DarkPixels(box), 20 * 10);
  EXPECT_EQ(DarkPixels({0, 0, 60, 60}), 20 * 10);
}

TEST_F(PageImageTest, AnImageThatCannotBeHadEndsCompleteWithNothingToWaitFor) {
  for (bool fetched : {false, true}) {
    SCOPED_TRACE(fetched ? "bad data" : "failed fetch");
    auto page = Load("<body><img src='gone.png' width=10 height=10><p>text</p></body>");
    EXPECT_FALSE(page->Complete());
    Answer(page.get(), "http://pages.test/gone.png", fetched ? "not an image at all" : "", fetched);
    Settle(page.get());
    EXPECT_TRUE(page->Complete());
    TWWWImage* image = OnlyImage(page.get());
    ASSERT_NE(image, nullptr);
    const TPixelMap* map = TWWWImage_LockPixelMap(image);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->decodedRows, map->height);
    TWWWImage_UnlockPixelMap(image);
    for (const TDisplayItem& item : page->DisplayItems()) {
      if (item.image == image) {
        EXPECT_NE(TPageEditor_ElementFlags(page->Editor(), item.element) & TELEMENT_FLAG_NO_IMAGE, 0);
      }
    }
  }
}

}  // namespace
}  // namespace nfkit::page::testing
