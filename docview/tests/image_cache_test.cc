/*
 * Tests PagoraToPDF's image cache with no kit behind it. Page images are stored in image slots,
 * with one or more screens pointing into each image, and the exported getters read sizes, offsets,
 * margins and line gaps from those screens. The tests cover refusal when the slots are full, who
 * owns the pixels after a refused add, images shared by several screens, numbering of images
 * across documents, search-hit images, and the highlight reset. They also check that the pointer
 * to a cut screen and its rows stay inside the image for any stored offset. The fixture empties
 * the cache in its destructor, so images taken by the cache are freed after each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "common/testing/syslog_capture.h"
#include "docview/exports.h"
#include "docview/pagora_to_pdf.h"
#include "platform/device/log_mask.h"

namespace {

using ::testing::ElementsAre;

// One byte per pixel, white (255) unless another fill is given. The size is computed in size_t, so
// width × height cannot overflow int.
std::unique_ptr<unsigned char[]> Image(int width, int height, unsigned char fill = 255) {
  std::unique_ptr<unsigned char[]> pixels(new unsigned char[static_cast<size_t>(width) * height]);
  memset(pixels.get(), fill, static_cast<size_t>(width) * height);
  return pixels;
}

// A document object with no kit behind it: the cache needs none.
class ImageCacheTest : public ::testing::Test {
 protected:
  ~ImageCacheTest() override { doc_.emptyImageCache(); }

  // Stores a page image of width x height with one screen over it; returns the cache's answer.
  int Add(int32_t id, int type, int page, int width, int height, int screenHeight,
          int scrollOffset, int searchHit = -1) {
    auto pixels = Image(width, height);
    return doc_.addToImageCache(id, type, page, width, height, pixels, width, screenHeight,
                                searchHit, scrollOffset, 1.0, -1, -1);
  }

  // Counts the image slots that still hold pixels, whatever screens point into them.
  int ImagesInUse() const {
    int count = 0;
    for (const PagoraImageSlot& image : doc_.imageSlots) count += image.pixels != nullptr;
    return count;
  }

  PagoraToPDF doc_{"file:///none.pdf", 600, 800, 167, 0};
};

// After kCacheSlots accepted images, the next full add is refused. The pixel pointer the caller
// passed is left as it was, so the caller still owns the buffer, and no screen 99 is stored.
TEST_F(ImageCacheTest, FiftyFirstImageIsRefusedAndStaysTheCallers) {
  for (int id = 1; id <= kCacheSlots; ++id) ASSERT_EQ(Add(id, 0, id, 4, 4, 4, 0), 1);

  // The log mask is raised only for this add, so that the failure notice reaches the captured
  // syslog, and is restored afterwards.
  const int savedMask = g_tessar_log_mask;
  g_tessar_log_mask = 0x800000;
  tessar::testing::ClearSyslog();
  auto pixels = Image(4, 4);
  unsigned char* const buffer = pixels.get();
  EXPECT_EQ(doc_.addToImageCache(99, 0, 99, 4, 4, pixels, 4, 4, -1, 0, 1.0, -1, -1), 0);
  g_tessar_log_mask = savedMask;

  EXPECT_EQ(pixels.get(), buffer);  // never taken, so never freed by the cache
  EXPECT_THAT(tessar::testing::SyslogLines(),
              ElementsAre("I pdf:err::FAILED TO addToImageCache screenIDObject"));
  EXPECT_EQ(doc_.screenIdInCache(99), 0);
}

// Screen 1 plus the short adds for ids 2 through kCacheSlots use every screen slot over one image.
// Add 77 then takes its pixels into a free image slot but finds no screen slot: it returns 0, yet
// its pixels pointer is null afterwards and two images are in use. Once screen 2 is removed, a
// short add for page 5 finds this orphan image. Emptying the cache frees both images and resets
// each uniqueId to 0.
TEST_F(ImageCacheTest, ImageWithoutScreenSlotIsKeptUsableAndFreedByEmptying) {
  // Fill every screen slot with screens over one page image.
  ASSERT_EQ(Add(1, 4, 0, 10, 100, 20, 0), 1);
  // The short add (id, type, page, width, screen height, scroll offset) stores only a screen, over
  // an image already cached for that page and type.
  for (int id = 2; id <= kCacheSlots; ++id) ASSERT_EQ(doc_.addToImageCache(id, 4, 0, 10, 20, 0), 1);

  auto pixels = Image(10, 100);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(doc_.addToImageCache(77, 4, 5, 10, 100, pixels, 10, 20, -1, 0, 1.0, -1, -1), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "========================== FAILED TO addToImageCache screenIDObject = 77 \n");
  EXPECT_EQ(pixels, nullptr);  // the cache took it
  EXPECT_EQ(ImagesInUse(), 2);

  doc_.removeFromImageCache(2);
  EXPECT_EQ(doc_.addToImageCache(78, 4, 5, 10, 20, 40), 1) << "the orphan image serves a short add";
  doc_.emptyImageCache();
  EXPECT_EQ(ImagesInUse(), 0);
  for (const PagoraImageSlot& image : doc_.imageSlots) EXPECT_EQ(image.uniqueId, 0);
}

// A full add with null pixels returns 0 and stores no screen. The cache still accepts later adds,
// and screen 1 still fetches as null.
TEST_F(ImageCacheTest, FullAddWithoutPixelsStoresNothing) {
  std::unique_ptr<unsigned char[]> none;
  EXPECT_EQ(doc_.addToImageCache(1, 0, 0, 4, 4, none, 4, 4, -1, 0, 1.0, -1, -1), 0);
  EXPECT_EQ(doc_.screenIdInCache(1), 0);
  ASSERT_EQ(Add(2, 0, 9, 4, 4, 4, 0), 1);
  EXPECT_EQ(doc_.getFromImageCache(1, 0, 0), nullptr);
}

// Screen 2 sits at row 750 of the shared 2000-row image. Removing screen 1 leaves the image and
// screen 2's pointer readable. Removing screen 2 frees the image, so a short add for page 3 then
// finds nothing to use.
TEST_F(ImageCacheTest, ScreensSharingAnImageKeepItUntilTheLastGoes) {
  ASSERT_EQ(Add(1, 4, 3, 10, 2000, 800, 0), 1);
  ASSERT_EQ(doc_.addToImageCache(2, 4, 3, 10, 800, 750), 1);
  const unsigned char* second = doc_.getFromImageCache(2, 4, 0);
  ASSERT_NE(second, nullptr);

  doc_.removeFromImageCache(1);
  EXPECT_EQ(ImagesInUse(), 1);
  EXPECT_EQ(doc_.getFromImageCache(2, 4, 0), second);
  EXPECT_EQ(second[0], 255);  // still readable

  doc_.removeFromImageCache(2);
  EXPECT_EQ(ImagesInUse(), 0);
  EXPECT_EQ(doc_.addToImageCache(3, 4, 3, 10, 800, 0), 0) << "no image of the page is left";
}

// Image numbers come from one counter shared by all documents. Numbering doc, then other, then doc
// again gives n, n + 1 and n + 2.
TEST_F(ImageCacheTest, ImagesAreNumberedAcrossDocuments) {
  PagoraToPDF other("file:///other.pdf", 600, 800, 167, 0);
  ASSERT_EQ(Add(1, 0, 0, 4, 4, 4, 0), 1);
  auto pixels = Image(4, 4);
  ASSERT_EQ(other.addToImageCache(1, 0, 0, 4, 4, pixels, 4, 4, -1, 0, 1.0, -1, -1), 1);
  ASSERT_EQ(Add(2, 0, 1, 4, 4, 4, 0), 1);
  EXPECT_EQ(other.imageSlots[0].uniqueId, doc_.imageSlots[0].uniqueId + 1);
  EXPECT_EQ(doc_.imageSlots[1].uniqueId, doc_.imageSlots[0].uniqueId + 2);
  other.emptyImageCache();
}

// getPageNumberFromCache still finds an image marked as a search hit. isPageInCache answers 0 for
// it, and a short add over it is refused, so no new screen is built on the highlighted image. Type
// is part of the key: page 6 is cached for type 4 but not for type 0.
TEST_F(ImageCacheTest, SearchHitImageIsFoundButNotReusedForFurtherScreens) {
  ASSERT_EQ(Add(1, 4, 2, 10, 100, 20, 0, /*searchHit=*/5), 1);
  EXPECT_TRUE(doc_.imageSlots[0].searchHit);
  EXPECT_EQ(doc_.isPageInCache(2, 4), 0);
  EXPECT_EQ(doc_.getPageNumberFromCache(2, 4), &doc_.imageSlots[0]);
  EXPECT_EQ(doc_.addToImageCache(2, 4, 2, 10, 20, 20), 0);
  ASSERT_EQ(Add(3, 4, 6, 10, 100, 20, 0), 1);
  EXPECT_EQ(doc_.isPageInCache(6, 4), 1);
  EXPECT_EQ(doc_.isPageInCache(6, 0), 0);
}

// Fetching a screen of the highlighted page 3 keeps the highlight. Fetching a screen of page 4
// resets it to -1.
TEST_F(ImageCacheTest, HighlightGoesWhenAScreenOfAnotherPageIsFetched) {
  ASSERT_EQ(Add(1, 0, 3, 4, 4, 4, 0), 1);
  ASSERT_EQ(Add(2, 0, 4, 4, 4, 4, 0), 1);
  doc_.highlightedPage = 3;
  doc_.getFromImageCache(1, 0, 0);
  EXPECT_EQ(doc_.highlightedPage, 3);
  doc_.getFromImageCache(2, 0, 0);
  EXPECT_EQ(doc_.highlightedPage, -1);
}

// The whole image size, 600 × 2000, is reported only for a type 4 screen at offset 0. The screen
// at row 700, type 0 and the unknown id 3 all give 0.
TEST_F(ImageCacheTest, PageSizeOnlyForTheScreenAtThePageTop) {
  ASSERT_EQ(Add(1, 4, 0, 600, 2000, 800, 0), 1);
  ASSERT_EQ(doc_.addToImageCache(2, 4, 0, 600, 800, 700), 1);
  EXPECT_EQ(getImageSizeFromAdobe(&doc_, 4, 1), 600 * 2000);
  EXPECT_EQ(getImageSizeFromAdobe(&doc_, 4, 2), 0);
  EXPECT_EQ(getImageSizeFromAdobe(&doc_, 0, 1), 0);
  EXPECT_EQ(getImageSizeFromAdobe(&doc_, 4, 3), 0);
}

// Only type 4 screens answer sizes and offsets. The visible height is the image height minus the
// offset, 2000 − 1500 = 500. An unknown id gives 0 × 0, while type 0 leaves the outputs untouched.
// The offset reads 1500 for type 4 and 0.0 for type 0.
TEST_F(ImageCacheTest, SizesAndOffsetsOnlyForCutScreens) {
  ASSERT_EQ(Add(1, 4, 0, 600, 2000, 800, 1500), 1);
  int width = -7;
  int height = -7;
  getImageWidthAndHeightFromAdobe(&doc_, 0, 1, &width, &height);
  EXPECT_EQ(width, -7);
  EXPECT_EQ(height, -7);
  getImageWidthAndHeightFromAdobe(&doc_, 4, 1, &width, &height);
  EXPECT_EQ(width, 600);
  EXPECT_EQ(height, 500);
  getImageWidthAndHeightFromAdobe(&doc_, 4, 42, &width, &height);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  EXPECT_EQ(getScrollOffsetValueFromRendererAdobe(&doc_, 4, 1), 1500.0);
  EXPECT_EQ(getScrollOffsetValueFromRendererAdobe(&doc_, 0, 1), 0.0);
  EXPECT_EQ(getLeftMarginFromAdobe(&doc_, 1), -1);
  EXPECT_EQ(getLeftMarginFromAdobe(&doc_, 42), -1);
}

// A cut screen only ever shows rows of its page image, whatever offset it was stored with.
struct OffsetCase {
  const char* name;
  int imageHeight;
  int screenHeight;
  int offset;
  // The offset the screen holds once it has been fetched, and the rows it then shows.
  int wantOffsetAfterFetch;
  int wantVisible;
};

class ClampedOffsetTest : public ImageCacheTest, public ::testing::WithParamInterface<OffsetCase> {};

// The fetch clamps the stored offset into the image. −1 means the last screen: 2000 − 800 = 1200,
// and 0 when the image is shorter than the screen, which then shows all 300 rows. 5000 becomes
// 1999 with one visible row, and −40 becomes 0. The returned pointer is image + offset × width,
// and offset plus visible rows never passes the last row.
TEST_P(ClampedOffsetTest, PointerAndRowsStayInsideTheImage) {
  const OffsetCase& c = GetParam();
  const int width = 8;
  ASSERT_EQ(Add(1, 4, 0, width, c.imageHeight, c.screenHeight, c.offset), 1);
  const unsigned char* image = doc_.imageSlots[0].pixels;
  // The fetch runs with pageFlow 4, the same number as the screen type used by these cut screens.
  doc_.pageFlow = 4;
  const unsigned char* rows = getFromImageCacheAdobe(&doc_, 1, 0, 0, 0);
  int w = 0;
  int visible = 0;
  doc_.getImageWidthAndHeight(1, &w, &visible);
  EXPECT_EQ(visible, c.wantVisible);
  EXPECT_EQ(doc_.getScrollOffsetOfScreenInPage(1), c.wantOffsetAfterFetch);
  EXPECT_EQ(rows, image + static_cast<ptrdiff_t>(c.wantOffsetAfterFetch) * width);
  EXPECT_GE(rows, image);
  EXPECT_LE(rows + static_cast<ptrdiff_t>(visible) * width, image + width * c.imageHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, ClampedOffsetTest,
    ::testing::Values(OffsetCase{"Top", 2000, 800, 0, 0, 800},
                      OffsetCase{"Middle", 2000, 800, 750, 750, 800},
                      OffsetCase{"ShortLast", 2000, 800, 1500, 1500, 500},
                      OffsetCase{"LastScreen", 2000, 800, -1, 1200, 800},
                      OffsetCase{"LastScreenOfShortImage", 300, 800, -1, 0, 300},
                      OffsetCase{"PastTheEnd", 2000, 800, 5000, 1999, 1},
                      OffsetCase{"Negative", 2000, 800, -40, 0, 800}),
    [](const auto& info) { return std::string(info.param.name); });

// Rows of an 8-pixel-wide screen, '.' blank and '#' ink, and the gaps found.
struct GapCase {
  const char* name;
  const char* rows;
  std::vector<int> want;  // out[0], then start and end of each gap
};

class LineGapTest : public ImageCacheTest, public ::testing::WithParamInterface<GapCase> {};

// Each '#' darkens column 3 of its row. out holds 1 + 2 × (height / 3) entries, all set to −9. It
// is cut to the expected length before comparing, so entries the scan never wrote are not checked.
TEST_P(LineGapTest, GapsBetweenInkRows) {
  const GapCase& c = GetParam();
  const int width = 8;
  const int height = static_cast<int>(strlen(c.rows));
  auto pixels = Image(width, height);
  for (int row = 0; row < height; ++row) {
    if (c.rows[row] == '#') pixels[static_cast<size_t>(row) * width + 3] = 0;
  }
  ASSERT_EQ(doc_.addToImageCache(1, 0, 0, width, height, pixels, width, height, -1, 0, 1.0, -1, -1), 1);
  std::vector<int> out(1 + 2 * (height / 3), -9);
  EXPECT_EQ(getLineHeightsFromAdobe(&doc_, 1, 0, 0, out.data()), c.want[0]);
  out.resize(c.want.size());
  EXPECT_EQ(out, c.want);
}

// Each gap runs from its first blank row to the ink row that ends it. In "#...#..#", blank rows
// 1–3 end at ink 4, giving (1, 4), and rows 5–6 end at ink 7, giving (5, 7). In "..#.#..", rows
// 0–1 give (0, 2), while the single blank row 3 and the trailing blank rows give no gap.
INSTANTIATE_TEST_SUITE_P(
    Rows, LineGapTest,
    ::testing::Values(GapCase{"OneGap", "..#.#..", {1, 0, 2}},
                      GapCase{"TwoGaps", "#...#..#", {2, 1, 4, 5, 7}},
                      GapCase{"NoInk", "......", {0}},
                      GapCase{"AllInk", "####", {0}},
                      GapCase{"SingleRow", ".", {0}}),
    [](const auto& info) { return std::string(info.param.name); });

// An unknown screen answers 0 and leaves out untouched, even its first entry.
TEST_F(ImageCacheTest, LineGapsOfAnUnknownScreenLeaveOutAlone) {
  int out[3] = {-9, -9, -9};
  EXPECT_EQ(getLineHeightsFromAdobe(&doc_, 5, 0, 0, out), 0);
  EXPECT_EQ(out[0], -9);
}

}  // namespace

namespace {

// The screen is stored with offset −1 and an 800-row height over a 5-row image. The scan covers
// only the five image rows and finds blank rows 0–2 ending at ink row 3, which gives (0, 3). out
// is sized for an 800-row screen.
TEST_F(ImageCacheTest, LineScanOfTheLastScreenStaysInsideAShortImage) {
  // Five rows, ink on row 3; the last screen of a page shorter than the screen shows all five.
  const int width = 8;
  std::unique_ptr<unsigned char[]> pixels(new unsigned char[5 * width]);
  memset(pixels.get(), 255, 5 * width);
  pixels[3 * width] = 0;
  ASSERT_EQ(doc_.addToImageCache(1, 4, 0, width, 5, pixels, width, 800, -1, -1, 1.0, -1, -1), 1);
  int out[1 + 2 * (800 / 3)] = {};
  EXPECT_EQ(getLineHeightsFromAdobe(&doc_, 1, 0, 4, out), 1);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], 3);
}

}  // namespace

namespace {

// A last screen (−1) of height 0 over 20 rows would start at row 20 − 0 = 20, one past the image.
// The fetch keeps the pointer inside the image and reports 0 visible rows.
TEST_F(ImageCacheTest, LastScreenOfNoRowsStillPointsIntoTheImage) {
  const int width = 8;
  const int height = 20;
  ASSERT_EQ(Add(1, 4, 0, width, height, 0, -1), 1);
  const unsigned char* image = doc_.imageSlots[0].pixels;
  const unsigned char* rows = doc_.getFromImageCache(1, 4, 0);
  int w = 0;
  int visible = -1;
  doc_.getImageWidthAndHeight(1, &w, &visible);
  EXPECT_EQ(visible, 0);
  EXPECT_GE(rows, image);
  EXPECT_LT(rows, image + width * height);
}

}  // namespace
