// The pixel work of the renderer on hand-made images: white margins, centring and the page frame.
#include "docview/screen_image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/testing/syslog_capture.h"
#include "docview/screen_renderer.h"
#include "platform/device/log_mask.h"

namespace {

using docview::centerImage;
using docview::GreyImage;
using docview::measureWhiteMargins;
using docview::WhiteMargins;

// An image from rows of '#' (black) and '.' (white).
struct Picture {
  explicit Picture(const std::vector<std::string>& rows)
      : width(rows.empty() ? 0 : static_cast<int>(rows[0].size())),
        height(static_cast<int>(rows.size())) {
    for (const std::string& row : rows) {
      for (char c : row) pixels.push_back(c == '#' ? 0 : 255);
    }
  }
  GreyImage image() const { return GreyImage{pixels.data(), width, height}; }
  int width;
  int height;
  std::vector<unsigned char> pixels;
};

std::vector<std::string> Rows(const unsigned char* pixels, int width, int height) {
  std::vector<std::string> rows;
  for (int r = 0; r < height; ++r) {
    std::string row;
    for (int x = 0; x < width; ++x) row += pixels[r * width + x] == 255 ? '.' : '#';
    rows.push_back(row);
  }
  return rows;
}

struct MarginCase {
  std::vector<std::string> rows;
  WhiteMargins expected;
};

TEST(ScreenImageTest, WhiteMargins) {
  const MarginCase cases[] = {
      {{"......", "..##..", ".#....", "......"}, {1, 2, 1, 1}},
      {{"##....", "......"}, {0, 4, 0, 1}},
      {{"......", "......"}, {6, 6, 2, 2}},  // all white: widths and heights
      {{"#"}, {0, 0, 0, 0}},
      // Rows longer than a machine word, ink on either side of word boundaries.
      {{"...................", "........#..........", "..........#........",
        "..................."},
       {8, 8, 1, 1}},
      {{"....................", "...........#........", "...#................"}, {3, 8, 1, 0}},
      {{".................", ".................", "................."}, {17, 17, 3, 3}},
      // Margins wider than 32 bytes on both sides.
      {{"..................................#...................................",
        "....................................#.................................",
        "......................................................................"},
       {34, 33, 0, 1}},
  };
  for (const MarginCase& c : cases) {
    const WhiteMargins m = measureWhiteMargins(Picture(c.rows).image());
    EXPECT_EQ(m.left, c.expected.left) << c.rows[0];
    EXPECT_EQ(m.right, c.expected.right) << c.rows[0];
    EXPECT_EQ(m.top, c.expected.top) << c.rows[0];
    EXPECT_EQ(m.bottom, c.expected.bottom) << c.rows[0];
  }
  const WhiteMargins none = measureWhiteMargins(GreyImage{nullptr, 7, 0});
  EXPECT_EQ(none.left, 7);
  EXPECT_EQ(none.right, 7);
  EXPECT_EQ(none.top, 0);
  EXPECT_EQ(none.bottom, 0);
}

TEST(ScreenImageTest, CentringMovesTheContent) {
  const Picture source({"......", "......", "....##", "....##"});
  const struct {
    bool rows;
    bool columns;
    std::vector<std::string> expected;
  } cases[] = {
      {true, true, {"......", "..##..", "..##..", "......"}},
      {false, true, {"..##..", "..##..", "......", "......"}},
      {true, false, {"......", "##....", "##....", "......"}},
  };
  for (const auto& c : cases) {
    auto screen = centerImage(4, 0, 2, 0, 6, 4, source.image(), c.rows, c.columns);
    EXPECT_EQ(Rows(screen.get(), 6, 4), c.expected) << c.rows << c.columns;
  }
  // Margins wider than the screen leave it white, and say so at the error level.
  const int savedMask = g_tessar_log_mask;
  g_tessar_log_mask = 0x2000000;
  tessar::testing::ClearSyslog();
  auto white = centerImage(5, 5, 0, 0, 6, 4, source.image(), true, true);
  g_tessar_log_mask = savedMask;
  EXPECT_EQ(Rows(white.get(), 6, 4), std::vector<std::string>(4, "......"));
  EXPECT_THAT(tessar::testing::SyslogLines(),
              ::testing::ElementsAre(
                  "E pdf:centering:offsetL=5 offsetT=0 hb=-4 vb= 4 width=6 height=4:center"));
  // A source smaller than the screen is read only where it has pixels.
  const Picture small({"##", "##"});
  auto framed = centerImage(0, 0, 0, 0, 4, 3, small.image(), false, false);
  EXPECT_EQ(Rows(framed.get(), 4, 3), (std::vector<std::string>{"##..", "##..", "...."}));
}

// A block of a source goes into a new buffer where it is asked to, cut to the buffer, with white
// all around it; a block that starts outside the buffer, or has no pixels, leaves it white.
TEST(ScreenImageTest, ABlockLandsOnWhiteCutToTheBuffer) {
  const Picture source({"###", "###", "###"});
  const unsigned char* from = source.pixels.data();
  const struct {
    docview::Block block;
    std::vector<std::string> expected;
  } cases[] = {
      {{from, 3, 2, 2, 1, 1}, {"....", ".##.", ".##.", "...."}},
      {{from, 3, 3, 3, 2, 2}, {"....", "....", "..##", "..##"}},
      {{from, 3, 2, 2, -1, 0}, {"....", "....", "....", "...."}},
      {{from, 3, 2, 2, 1, 4}, {"....", "....", "....", "...."}},
      {{nullptr, 3, 2, 2, 0, 0}, {"....", "....", "....", "...."}},
  };
  for (const auto& c : cases) {
    auto buffer = docview::newBufferAround(4, 4, c.block, "Out of memory");
    EXPECT_EQ(Rows(buffer.get(), 4, 4), c.expected) << c.block.top << "," << c.block.left;
  }
  // A copy takes the top-left part of its source; what the source does not cover is white.
  EXPECT_EQ(Rows(docview::copyImage(2, 4, source.image()).get(), 2, 4),
            (std::vector<std::string>{"##", "##", "##", ".."}));
}

TEST(ScreenImageTest, PageFrame) {
  std::vector<unsigned char> page(8 * 10, 255);
  docview::drawPageFrame(page.data(), 8, 10);
  auto row = [&](int r) { return std::vector<unsigned char>(&page[r * 8], &page[r * 8 + 8]); };
  const std::vector<unsigned char> black(8, 0);
  const std::vector<unsigned char> grey(8, docview::kFrameGrey);
  EXPECT_EQ(row(0), black);
  EXPECT_EQ(row(1), black);
  for (int r = 2; r <= 3; ++r) {
    EXPECT_EQ(row(r), (std::vector<unsigned char>{0, 0, 255, 255, 255, 255, 0, 0})) << r;
  }
  EXPECT_EQ(row(4), black);
  EXPECT_EQ(row(5), black);
  for (int r = 6; r < 10; ++r) EXPECT_EQ(row(r), grey) << r;

  // Fewer than six rows: only the rows the image has, the grey band last.
  std::vector<unsigned char> short_page(2 * 5, 255);
  docview::drawPageFrame(short_page.data(), 2, 5);
  EXPECT_EQ(short_page, (std::vector<unsigned char>{0, 0, 143, 143, 143, 143, 143, 143, 143, 143}));
}

// The renderer's tests cover the shift through the exports; a negative height cannot get there.
TEST(ScreenImageTest, SearchHitShiftWithoutAScreenHeight) {
  const struct {
    double value;
    int height;
    double expected;
  } cases[] = {{760.0, 0, 760.0}, {760.0, -800, 760.0}, {-5.0, -1, -5.0}};
  for (const auto& c : cases) {
    EXPECT_EQ(docview::searchHitScreenStart(c.value, c.height, 0.1, 0.5), c.expected)
        << c.value << " " << c.height;
  }
}

}  // namespace
