#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "docview/exports.h"
#include "docview/page_margin.h"
#include "docview/pagora_to_pdf.h"

namespace {

// A white image with a black box covering columns [x0, x1) of rows [y0, y1).
std::vector<unsigned char> Boxed(int width, int height, int x0, int x1, int y0, int y1) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height, 255);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) pixels[static_cast<size_t>(y) * width + x] = 0;
  }
  return pixels;
}

struct MeasureCase {
  const char* name;
  int width, height;
  int x0, x1, y0, y1;  // the ink box; empty for a blank page
  int left, right, top, bottom;
};

class MeasureTest : public ::testing::TestWithParam<MeasureCase> {};

TEST_P(MeasureTest, WhiteMargins) {
  const MeasureCase& c = GetParam();
  const std::vector<unsigned char> pixels = Boxed(c.width, c.height, c.x0, c.x1, c.y0, c.y1);
  const PagoraPageMargin margin = measureWhiteMargins(pixels.data(), c.width, c.height);
  EXPECT_EQ(margin.left, c.left);
  EXPECT_EQ(margin.right, c.right);
  EXPECT_EQ(margin.top, c.top);
  EXPECT_EQ(margin.bottom, c.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Images, MeasureTest,
    ::testing::Values(
        // Ink from row 10 to row 180 of a letter page measured at quarter scale: 17 white rows
        // below it count as 16.
        MeasureCase{"LetterPage", 153, 198, 20, 140, 10, 181, 20, 13, 10, 16},
        MeasureCase{"Blank", 153, 198, 0, 0, 0, 0, 153, 153, 198, 197},
        MeasureCase{"InkToTheEdges", 10, 10, 0, 10, 0, 10, 0, 0, 0, 0},
        MeasureCase{"OneWhiteRowBelow", 10, 10, 2, 5, 0, 9, 2, 5, 0, 0},
        MeasureCase{"NoRows", 10, 0, 0, 0, 0, 0, 10, 10, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeasureTest, NarrowestMarginOverAllRowsWins) {
  // Two boxes in different rows: the left margin is the smaller of their left edges.
  std::vector<unsigned char> pixels = Boxed(20, 6, 8, 10, 0, 2);
  for (int x = 3; x < 15; ++x) pixels[4 * 20 + x] = 0;
  const PagoraPageMargin margin = measureWhiteMargins(pixels.data(), 20, 6);
  EXPECT_EQ(margin.left, 3);
  EXPECT_EQ(margin.right, 5);
  EXPECT_EQ(margin.top, 0);
  EXPECT_EQ(margin.bottom, 0);
}

// The margin table and the margin queries over records already in it (no drawing needed).
class MarginTableTest : public ::testing::Test {
 protected:
  ~MarginTableTest() override { doc_.emptyImageCache(); }

  void CachePage(int32_t id, int page) {
    std::unique_ptr<unsigned char[]> pixels(new unsigned char[4]);
    ASSERT_EQ(doc_.addToImageCache(id, 0, page, 2, 2, pixels, 2, 2, -1, 0, 1.0, -1, -1), 1);
  }

  PagoraToPDF doc_{"file:///none.pdf", 600, 800, 144, 0};
};

TEST_F(MarginTableTest, RecordsLiveWhileTheirPageIsCached) {
  CachePage(1, 3);
  doc_.addPageMargin({3, 153, 198, 1, 2, 3, 4});
  doc_.addPageMargin({7, 153, 198, 5, 6, 7, 8});  // page 7 has no image
  EXPECT_EQ(doc_.getPageMargin(3).left, 1);
  EXPECT_EQ(doc_.getPageMargin(7).left, 5);

  doc_.addPageMargin({3, 153, 198, 9, 9, 9, 9});  // replaces, and drops page 7's record
  EXPECT_EQ(doc_.getPageMargin(3).left, 9);
  EXPECT_EQ(doc_.getPageMargin(7).page, -1);
  EXPECT_EQ(doc_.getPageMargin(7).renderWidth, 0);

  doc_.removeFromImageCache(1);
  doc_.addPageMargin({5, 153, 198, 0, 0, 0, 0});
  EXPECT_EQ(doc_.getPageMargin(3).page, -1);
  EXPECT_EQ(doc_.getCroppedLeftMargin(1), -1);
}

TEST_F(MarginTableTest, FullTableDropsTheNewRecord) {
  for (int page = 0; page < kPageMarginSlots; ++page) {
    CachePage(page + 1, page);
    doc_.addPageMargin({page, 10, 10, page, 0, 0, 0});
  }
  doc_.addPageMargin({kPageMarginSlots, 10, 10, 1, 1, 1, 1});
  EXPECT_EQ(doc_.getPageMargin(kPageMarginSlots).page, -1);
  EXPECT_EQ(doc_.getPageMargin(kPageMarginSlots - 1).left, kPageMarginSlots - 1);
}

TEST_F(MarginTableTest, CroppedMarginsOfACachedScreen) {
  CachePage(1, 2);
  doc_.addPageMargin({2, 153, 198, 10, 13, 21, 16});
  EXPECT_EQ(doc_.getCroppedLeftMargin(1), 10);
  EXPECT_EQ(doc_.getCroppedTopMargin(1), 21);
  EXPECT_EQ(doc_.getCroppedTopMargin(99), -1);
}

// Display-scale answers of the four queries for a letter page (612 x 792 points) measured on a
// 153 x 198 image with margins left 10, right 13, top 21, bottom 16.
struct QueryCase {
  const char* name;
  double zoom;
  int screenWidth, screenHeight;
  int top, left, panHeight, panWidth;
};

class MarginQueryTest : public MarginTableTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(MarginQueryTest, ScaledToTheDisplay) {
  const QueryCase& c = GetParam();
  doc_.naturalWidth = 612;
  doc_.naturalHeight = 792;
  CachePage(1, 0);
  doc_.addPageMargin({0, 153, 198, 10, 13, 21, 16});
  EXPECT_EQ(getCroppedTopMarginFromAdobe(&doc_, 0, 0, c.screenWidth, c.screenHeight, 0, c.zoom), c.top);
  EXPECT_EQ(getCroppedLeftMarginFromAdobe(&doc_, 0, 0, c.screenWidth, c.screenHeight, 0, c.zoom), c.left);
  EXPECT_EQ(getPanPageHeightFromAdobe(&doc_, 0, 0, c.screenWidth, c.screenHeight, 0, c.zoom), c.panHeight);
  EXPECT_EQ(getPanPageWidthFromAdobe(&doc_, 0, 0, c.screenWidth, c.screenHeight, 0, c.zoom), c.panWidth);
}

// s = 1.5 * 600 / 612; fx = s * 4, fy = s * 4: left 58.8 -> 58, top 123.5 -> 123,
// height 198 * fy = 1164.7 minus (int)(fy * 37) = 217 -> 947; width 153 * fx, which in doubles is
// 899.99999..., minus (int)(fx * 23) = 135 truncates to 764.
// Actual size at 144 dpi: s = 2, f = 8: top 168, left 80, height 1584 - 296, width 1224 - 184.
INSTANTIATE_TEST_SUITE_P(
    Zooms, MarginQueryTest,
    ::testing::Values(QueryCase{"OneAndAHalf", 1.5, 600, 800, 123, 58, 947, 764},
                      QueryCase{"ActualSize", -1.0, 600, 800, 168, 80, 1288, 1040}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MarginTableTest, NullHandleAnswersZero) {
  EXPECT_EQ(getCroppedTopMarginFromAdobe(nullptr, 0, 0, 600, 800, 0, 1.0), 0);
  EXPECT_EQ(getCroppedLeftMarginFromAdobe(nullptr, 0, 0, 600, 800, 0, 1.0), 0);
  EXPECT_EQ(getPanPageHeightFromAdobe(nullptr, 0, 0, 600, 800, 0, 1.0), 0);
  EXPECT_EQ(getPanPageWidthFromAdobe(nullptr, 0, 0, 600, 800, 0, 1.0), 0);
}

}  // namespace
