// Inline <svg>, which the kit does not draw: it takes the box its attributes, viewBox or CSS give
// it, and nothing inside it is laid out as text, drawn, or made a link to focus.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/netfront/page/page_impl.h"
#include "platform/netfront/page/svg_element.h"
#include "platform/netfront/page/tests/page_test_support.h"

namespace nfkit::page::testing {
namespace {

class SvgTest : public PageTest {
 protected:
  // Its content box as laid out, empty or not (ElementBox answers nothing for an empty one).
  static TRect Placement(Page* page, const char* id) {
    auto found = page->impl().byId.find(id);
    if (found == page->impl().byId.end()) {
      ADD_FAILURE() << id;
      return TRect{};
    }
    const litehtml::position pos = found->second->get_placement();
    return TRect{pos.x, pos.y, pos.width, pos.height};
  }
};

TEST_F(SvgTest, TakesTheBoxItsSizeGivesAndShowsNoneOfItsContent) {
  constexpr int32_t kMost = kLargestSvgSide;
  const struct {
    const char* attributes;
    int32_t width, height;
  } kCases[] = {
      {"width=120 height=40", 120, 40},
      {"width='120.6px' height=' 40 '", 121, 40},
      {"viewBox='0 0 300 50'", 600, 100},
      {"viewBox=' 0 0 300.4 , 50.2 '", 600, 100},
      {"viewBox='0,0,100,50' width=80", 80, 40},
      {"viewBox='0 0 100 50' height=100", 200, 100},
      {"", 300, 150},
      {"width=240", 240, 150},
      {"viewBox='0 0 0 10'", 300, 150},
      {"width=1e30 height=-20", kMost, 0},
      {"width=65536 height=1", kMost, 1},
      {"width=30000 height=1", 30000, 1},
      {"width=99999999999999999999 height=5", kMost, 5},
      {"viewBox='0 0 1e300 1e300'", 600, 600},
      {"viewBox='0 0 1e300 1' width=10", 10, 0},
      {"viewBox='0 0 300 50' style='max-width:240px'", 240, 40},
      {"width=100 height=50 style='width:200px'", 200, 50},
      {"viewBox='0 0 100 50' style='width:60px'", 60, 30},
      {"width='50%' height=30", 300, 30},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.attributes);
    auto page = Load(std::string("<body style='margin:0'><div style='width:600px'><svg id=art ") +
                     c.attributes +
                     "><text x=0 y=20>WORDS OF THE DIAGRAM</text>"
                     "<a href='http://inside.test/'><text x=0 y=40>INSIDE LINK</text></a></svg>"
                     "<span id=after>after</span></div></body>");
    const TRect art = Placement(page.get(), "art");
    EXPECT_EQ(art.width, c.width);
    EXPECT_EQ(art.height, c.height);
    // Nothing of it drawn: no dark pixel in the part of its box on the screen.
    PaintScreen(page.get());
    const int32_t right = std::min<int64_t>(kWidth, int64_t{art.x} + art.width);
    const int32_t bottom = std::min<int64_t>(kHeight, int64_t{art.y} + art.height);
    EXPECT_EQ(DarkPixels({art.x, art.y, right - art.x, bottom - art.y}), 0);
    for (const Target& target : page->Targets()) EXPECT_EQ(target.href.find("inside"), std::string::npos);
    // The text after it comes after its box: beside it on its line, or below it.
    const TRect after = Box(page.get(), "after");
    EXPECT_TRUE(int64_t{after.x} >= int64_t{art.x} + art.width ||
                int64_t{after.y} >= int64_t{art.y} + art.height)
        << after.x << "," << after.y;
    EXPECT_GT(DarkPixels({after.x, after.y, after.width, after.height}), 0);
  }
}

TEST_F(SvgTest, ItsTextMakesNoLinesOfThePage) {
  // Words enough for several lines: the paragraph is the one line of the svg's box all the same.
  std::string words;
  for (int i = 0; i < 40; ++i) words += "<text>label " + std::to_string(i) + "</text>";
  auto page = Load("<body style='margin:0'><p id=p style='margin:0;line-height:20px'>"
                   "<svg width=10 height=10>" + words + "</svg></p>"
                   "<p id=next style='margin:0'>next</p></body>");
  const TRect p = Box(page.get(), "p");
  EXPECT_EQ(p.height, 20);
  EXPECT_EQ(Box(page.get(), "next").y, p.y + p.height);
}

}  // namespace
}  // namespace nfkit::page::testing
