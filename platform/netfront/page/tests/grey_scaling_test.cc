// Pictures brought to one grey byte a pixel at the size they are drawn.
#include "platform/netfront/page/grey_scaling.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/netfront/include/port/nf_grey.h"

namespace nfkit::page {
namespace {

// Checks the scaling that brings grey-and-alpha or grey-only pictures to one grey byte a pixel at
// their drawn size, where pixels that are mostly hidden become the transparent marker.
constexpr uint8_t kClear = NF_GREY_TRANSPARENT;

TEST(GreyScalingTest, GreyAndAlphaPixelsAtTheirDrawnSize) {
  struct Case {
    const char* name;
    int32_t sourceWidth, sourceHeight;
    std::vector<uint8_t> greyAlpha;  // grey, alpha
    int32_t width, height;
    std::vector<uint8_t> expected;
  };
  // In "uneven size", the second output pixel covers source pixels 1 and 2, so (90 + 255) / 2 =
  // 172.5 rounds to 173; in "half or more visible", only the two visible greys average, (90 + 30)
  // / 2 = 60.
  const Case cases[] = {
      {"own size keeps every grey", 3, 1, {0, 255, 128, 255, 255, 255}, 3, 1, {0, 128, 255}},
      {"half size averages, rounding", 4, 2, {0, 255, 255, 255, 10, 255, 20, 255,
                                              255, 255, 0, 255, 30, 255, 41, 255},
       2, 1, {128, 25}},
      {"double size repeats", 2, 1, {0, 255, 200, 255}, 4, 2, {0, 0, 200, 200, 0, 0, 200, 200}},
      {"alpha below 128 is transparent", 3, 1, {0, 127, 0, 128, 0, 0}, 3, 1, {kClear, 0, kClear}},
      {"half or more visible shows their grey", 2, 2, {90, 255, 7, 0, 30, 255, 7, 0}, 1, 1, {60}},
      {"fewer than half visible is transparent", 2, 2, {90, 255, 7, 0, 7, 0, 7, 0}, 1, 1, {kClear}},
      {"a visible pixel of the marker's grey is black", 1, 1, {kClear, 255}, 1, 1, {0}},
      {"uneven size covers every source pixel once", 3, 1, {0, 255, 90, 255, 255, 255}, 2, 1, {0, 173}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled with 77 so that any pixel the scaling leaves unwritten shows up in the comparison.
    std::vector<uint8_t> out(static_cast<size_t>(c.width * c.height), 77);
    ScaleGreyAlpha(c.greyAlpha.data(), c.sourceWidth, c.sourceHeight, out.data(), c.width, c.height);
    EXPECT_EQ(out, c.expected);
  }
}

TEST(GreyScalingTest, AGreyCopyScalesAgainWithItsTransparency) {
  const std::vector<uint8_t> copy = {0, 0, kClear, kClear, 200, 100, kClear, 0};
  std::vector<uint8_t> half(2);
  // The left half averages 0, 0, 200 and 100 to 75; the right half has one visible pixel of four,
  // so it stays transparent.
  ScaleGrey(copy.data(), 4, 2, half.data(), 2, 1);
  EXPECT_EQ(half, (std::vector<uint8_t>{75, kClear}));
  std::vector<uint8_t> same(8);
  ScaleGrey(copy.data(), 4, 2, same.data(), 4, 2);
  EXPECT_EQ(same, copy);
}

TEST(GreyScalingTest, RowsOfTheResultWaitForTheSourceRowsTheyCover) {
  // The rows of the result so far, times the source height over the result height, rounded up: 5 ×
  // 10 / 40 = 1.25 needs 2 source rows.
  EXPECT_EQ(SourceRowEnd(0, 100, 50), 0);
  EXPECT_EQ(SourceRowEnd(1, 100, 50), 2);
  EXPECT_EQ(SourceRowEnd(50, 100, 50), 100);
  EXPECT_EQ(SourceRowEnd(1, 10, 40), 1);  // enlarged: one source row makes several
  EXPECT_EQ(SourceRowEnd(5, 10, 40), 2);
}

}  // namespace
}  // namespace nfkit::page
