// Lines of text painted whole or not at all: the paragraph painter's choice of lines in simple view
// and in the other modes, and a page in simple view seen in the frame buffer.
#include <gtest/gtest.h>

#include <vector>

#include "platform/netfront/page/page_impl.h"
#include "platform/netfront/page/tests/page_test_support.h"
#include "platform/netfront/testing/netfront_testing.h"

namespace nfkit::page::testing {
namespace {

class LinesTest : public PageTest {
 protected:
  void TearDown() override {
    NetFrontTesting_ResetDevice();
    PageTest::TearDown();
  }
};

TEST_F(LinesTest, APaintShowsTheLinesInsideTheBoundsInSimpleViewElseThoseItMeets) {
  // Lines at 100, 120 and 140 (20 high) of a paragraph 50 wide at x 10 with insets of 5; the
  // middle line's text runs on to x 200 (a word that does not wrap).
  ParagraphLines paragraph;
  paragraph.box = TRect{10, 100, 50, 60};
  paragraph.insetLeft = paragraph.insetRight = 5;
  paragraph.lines = {{0, 20, 10, 60}, {20, 20, 10, 200}, {40, 20, 10, 60}};
  paragraph.firstLine = 2;
  const struct {
    const char* what;
    bool simpleView;
    TRect bounds;
    TRect area;
    int32_t scrollX, scrollY;
    std::vector<uint8_t> shown;  // of lines 2, 3, 4
  } kCases[] = {
      {"all inside", true, {0, 0, 100, 160}, {0, 0, 1, 1}, 0, 0, {1, 1, 1}},
      {"the last line 3 pixels below", true, {0, 0, 100, 157}, {0, 0, 100, 157}, 0, 0, {1, 1, 0}},
      {"scrolled: the first line above", true, {0, 0, 100, 157}, {0, 0, 100, 157}, 0, 101,
       {0, 1, 1}},
      {"the left inset outside", true, {0, 0, 100, 200}, {0, 0, 100, 200}, 6, 0, {0, 0, 0}},
      {"the right inset just inside", true, {0, 0, 65, 200}, {0, 0, 65, 200}, 0, 0, {1, 1, 1}},
      {"the right inset outside", true, {0, 0, 64, 200}, {0, 0, 64, 200}, 0, 0, {0, 0, 0}},
      {"other modes: lines the area meets", false, {0, 0, 100, 157}, {0, 0, 100, 125}, 0, 0,
       {1, 1, 0}},
      {"other modes: a line cut by the area", false, {0, 0, 1, 1}, {0, 130, 12, 1}, 0, 0,
       {0, 1, 0}},
      {"other modes: text standing out of the box", false, {0, 0, 1, 1}, {150, 100, 20, 60}, 0,
       0, {0, 1, 0}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    NetFrontTesting_SetSimpleView(c.simpleView ? 1 : 0);
    NF_StoreViewPortBounds(&c.bounds);
    std::vector<uint8_t> shown(5, 1);
    PaintState state;
    TPageEditor_PaintParagraphLines(paragraph, c.area, c.scrollX, c.scrollY, &shown, &state);
    EXPECT_EQ(std::vector<uint8_t>(shown.begin() + 2, shown.end()), c.shown);
    EXPECT_EQ(shown[0] + shown[1], 2);  // other paragraphs' lines untouched
    const bool whole = c.shown == std::vector<uint8_t>{1, 1, 1};
    EXPECT_EQ(state.paintedWhole, whole);
  }

  // A paragraph narrower than its negative insets: its lines are 0 wide, at its left inset.
  NetFrontTesting_SetSimpleView(1);
  const TRect bounds{0, 0, 100, 200};
  NF_StoreViewPortBounds(&bounds);
  paragraph.box.width = -30;
  std::vector<uint8_t> shown(5, 1);
  PaintState state;
  TPageEditor_PaintParagraphLines(paragraph, bounds, 0, 0, &shown, &state);
  EXPECT_TRUE(state.paintedWhole);
}

TEST_F(LinesTest, InSimpleViewAParagraphCutByTheBoundsIsPaintedWithoutItsLastLine) {
  auto page = Load(
      "<body style='margin:0'><p style='margin:0;width:150px;font-size:16px'>"
      "one two three four five six seven eight nine ten eleven twelve</p></body>");
  const std::vector<ParagraphLines>& paragraphs = page->impl().container.paragraphs();
  ASSERT_EQ(paragraphs.size(), 1u);
  const ParagraphLines& paragraph = paragraphs[0];
  ASSERT_GE(paragraph.lines.size(), 3u);
  const ParagraphLines::Line& last = paragraph.lines.back();
  const int32_t lastTop = paragraph.box.y + last.offset;
  const int32_t lastBottom = lastTop + last.height;
  const TRect lastRows{0, lastTop, kWidth, lastBottom - 3 - lastTop};
  const TRect earlier{0, paragraph.box.y, kWidth, lastTop - paragraph.box.y};

  // The view's bounds end 3 pixels above the last line's bottom.
  NF_StoreBounds(0, 0, kWidth, lastBottom - 3);
  PaintScreen(page.get());
  EXPECT_TRUE(page->PaintedWhole());
  EXPECT_GT(DarkPixels(lastRows), 0);  // other modes: the line shows in part

  NetFrontTesting_SetSimpleView(1);
  PaintScreen(page.get());
  EXPECT_FALSE(page->PaintedWhole());
  EXPECT_EQ(DarkPixels(lastRows), 0);
  EXPECT_GT(DarkPixels(earlier), 0);

  // Bounds that hold every line: all of them again.
  NF_StoreBounds(0, 0, kWidth, kHeight);
  PaintScreen(page.get());
  EXPECT_TRUE(page->PaintedWhole());
  EXPECT_GT(DarkPixels(lastRows), 0);
}

}  // namespace
}  // namespace nfkit::page::testing
