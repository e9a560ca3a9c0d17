// A summary shows a marker before its text on its first line, as browsers show their disclosure
// triangle, unless the page's style sheets take it away.
#include <gtest/gtest.h>

#include <string>

#include "platform/netfront/page/page_impl.h"
#include "platform/netfront/page/tests/page_test_support.h"

namespace nfkit::page::testing {
namespace {

using DetailsTest = PageTest;

TEST_F(DetailsTest, TheMarkerIsOnTheSummarysFirstLineBeforeItsText) {
  const struct {
    const char* details;
    const char* summary;  // its first word is in the span "first"
  } kCases[] = {
      {"<details>", "<span id=first>History</span>"},
      {"<details open>", "<span id=first>Table</span> of contents"},
      {"<details class=changelog>", "<b id=first>History</b> of <a href='#v'>the call</a>"},
      {"<details>", "<span id=first style='font-size:24px'>Large</span> and small"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.summary);
    auto page = Load(std::string("<body style='margin:0;font-size:16px;line-height:20px'>") +
                     c.details + "<summary id=summary>" + c.summary +
                     "</summary><p id=inside>Inside</p></details></body>");
    PaintScreen(page.get());
    const TRect summary = Box(page.get(), "summary");
    const TRect first = Box(page.get(), "first");
    ASSERT_GT(first.x, 0);  // room left for the marker
    // What is drawn left of the text above the next paragraph is the marker, on the text's line.
    int32_t top = 0, bottom = 0;
    ASSERT_TRUE(DarkRows(0, first.x, Box(page.get(), "inside").y, &top, &bottom));
    EXPECT_GE(top, first.y);
    EXPECT_LE(bottom, first.y + first.height);
    EXPECT_LE(bottom, summary.y + summary.height);
  }
}

TEST_F(DetailsTest, APagesListStyleTakesTheMarkerAway) {
  auto page = Load("<style>summary { list-style: none }</style><body style='margin:0;font-size:16px'>"
                   "<details><summary><span id=text>History</span></summary></details></body>");
  PaintScreen(page.get());
  EXPECT_EQ(Box(page.get(), "text").x, 0);
  EXPECT_GT(DarkPixels({0, 0, kWidth, 40}), 0);  // the text is drawn
}

}  // namespace
}  // namespace nfkit::page::testing
