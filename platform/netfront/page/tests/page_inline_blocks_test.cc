// An inline block sits on its line by the baseline of its own last line, also when the height the
// style sheets give it is not that of its lines: the disclosure arrows in front of the headers of a
// documentation page (an inline block of a set height, in a list of a taller line height) are on
// their label's line, not one line below it.
#include <gtest/gtest.h>

#include <string>

#include "platform/netfront/page/page_impl.h"
#include "platform/netfront/page/tests/page_test_support.h"

namespace nfkit::page::testing {
namespace {

using InlineBlocksTest = PageTest;

TEST_F(InlineBlocksTest, ItsTextSharesTheBaselineOfTheTextBesideIt) {
  // An "H" inside a block 40 pixels wide at the left, an "H" of the same size after it.
  const struct {
    const char* lineHeight;
    const char* blockStyle;
  } kCases[] = {
      {"24px", "height:16px"},       // shorter than its line
      {"24px", "height:1.5em"},      // as high as its line, as before
      {"20px", "height:44px"},       // taller than its line
      {"normal", "height:30px"},
      {"24px", "min-height:40px"},
      {"24px", "height:16px;padding-bottom:6px;border-bottom:3px solid #fff"},
      {"24px", ""},                  // its lines' height, as before
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.lineHeight) + " " + c.blockStyle);
    auto page = Load(std::string("<body style='margin:0;font-size:16px'><div style='line-height:") +
                     c.lineHeight + "'><span style='display:inline-block;width:40px;" +
                     c.blockStyle + "'>H</span>H</div></body>");
    PaintScreen(page.get());
    int32_t insideTop = 0, insideBottom = 0, besideTop = 0, besideBottom = 0;
    ASSERT_TRUE(DarkRows(0, 40, 200, &insideTop, &insideBottom));
    ASSERT_TRUE(DarkRows(40, 80, 200, &besideTop, &besideBottom));
    EXPECT_EQ(insideTop, besideTop);
    EXPECT_EQ(insideBottom, besideBottom);
  }
}

TEST_F(InlineBlocksTest, AHeaderArrowIsOnItsLabelsLine) {
  // The header links of a documentation page: a closed arrow in an inline block of a set size in
  // a smaller font, the open one not shown, and the label after them.
  auto page = Load(
      "<style>ul { list-style: none; margin: 0; padding: 0; line-height: 24px }"
      "li a span { font-size: 11px }"
      ".closed { display: inline-block; width: 12px; height: 1.5em }"
      ".open { display: none }</style>"
      "<body style='margin:0;font-size:16px'><ul>"
      "<li><a href='#'>\n  <span class=closed>&#x25ba;</span><span class=open>&#x25bc;</span>\n"
      "  Table of contents\n</a></li>"
      "<li><a href='#'><span class=closed>&#x25ba;</span>Index</a></li></ul></body>");
  PaintScreen(page.get());
  int32_t arrowTop = 0, arrowBottom = 0, labelTop = 0, labelBottom = 0;
  ASSERT_TRUE(DarkRows(0, 12, 200, &arrowTop, &arrowBottom));
  ASSERT_TRUE(DarkRows(20, 200, 200, &labelTop, &labelBottom));
  // The first arrow within the first label's rows, and none in the rows between the two labels.
  EXPECT_GE(arrowTop, labelTop);
  EXPECT_LE(arrowTop, 24);
  int32_t firstLabelBottom = 0;
  for (int32_t y = labelTop; y < 24; ++y) {
    if (DarkPixels({20, y, 180, 1}) > 0) firstLabelBottom = y;
  }
  EXPECT_LE(DarkPixels({0, firstLabelBottom + 1, 12, 24 - firstLabelBottom}), 0);
}

}  // namespace
}  // namespace nfkit::page::testing
