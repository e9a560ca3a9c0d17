// Flex rows: the items of a `display: flex` container side by side, sized by their basis, grown
// and shrunk by their factors, in `order`, spread by justify-content and aligned by align-items.
// Wrapping rows and columns stay laid out as blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/netfront/page/page_impl.h"
#include "platform/netfront/page/tests/page_test_support.h"

namespace nfkit::page::testing {
namespace {

class FlexTest : public PageTest {
 protected:
  // A page of one row (`rowStyle`, on a body without margins) of the items given, each an empty
  // `div` 20 pixels high with the id "a", "b", "c"... and its own style.
  std::unique_ptr<Page> Row(const std::string& rowStyle, const std::vector<std::string>& items) {
    std::string html = "<body style='margin:0'><div id=row style='display:flex;" + rowStyle + "'>";
    char id = 'a';
    for (const auto& style : items) {
      html += std::string("<div id=") + id++ + " style='height:20px;" + style + "'></div>";
    }
    return Load(html + "</div><p id=after style='margin:0'>after</p></body>");
  }

  // The x of the items "a", "b", ... in turn.
  static std::vector<int32_t> Xs(Page* page, size_t count) {
    std::vector<int32_t> xs;
    for (char id[2] = {'a', 0}; xs.size() < count; ++id[0]) xs.push_back(Box(page, id).x);
    return xs;
  }
  static std::vector<int32_t> Widths(Page* page, size_t count) {
    std::vector<int32_t> widths;
    for (char id[2] = {'a', 0}; widths.size() < count; ++id[0]) widths.push_back(Box(page, id).width);
    return widths;
  }
};

TEST_F(FlexTest, ItemsSitSideBySideInOneLineAsTallAsTheTallest) {
  auto page = Load(
      "<body style='margin:0;font-size:16px'><div id=row style='display:flex'>"
      "<div id=a style='width:100px;height:30px'></div>"
      "<span id=b>Some words</span>"
      "<div id=c style='width:50px;height:60px;margin-left:10px'></div></div>"
      "<p id=after style='margin:0'>after</p></body>");
  const TRect row = Box(page.get(), "row"), a = Box(page.get(), "a"), b = Box(page.get(), "b"),
              c = Box(page.get(), "c"), after = Box(page.get(), "after");
  EXPECT_EQ(a.x, 0);
  EXPECT_EQ(a.width, 100);
  // The span takes the width of its words, no more (a block would take the row's).
  EXPECT_EQ(b.x, 100);
  EXPECT_GT(b.width, 30);
  EXPECT_LT(b.width, 200);
  EXPECT_EQ(c.x, b.x + b.width + 10);
  EXPECT_EQ(c.width, 50);
  for (const TRect& item : {a, b, c}) EXPECT_EQ(item.y, row.y);
  // The line is as tall as the tallest item; the span, of auto height, is stretched to it.
  EXPECT_EQ(row.height, 60);
  EXPECT_EQ(b.height, 60);
  EXPECT_EQ(a.height, 30);
  EXPECT_EQ(after.y, row.y + 60);
}

TEST_F(FlexTest, ItemsGrowIntoTheSpaceLeftAndShrinkWhenThereIsTooLittle) {
  const struct {
    const char* what;
    std::vector<std::string> items;
    std::vector<int32_t> widths;
  } kCases[] = {
      {"grow 1 and 3 share 300 px", {"width:100px;flex-grow:1", "width:100px;flex-grow:3", "width:100px"}, {175, 325, 100}},
      {"flex: 1 leaves the basis at 0", {"width:100px;flex:1", "width:50px;flex:1", "flex:1"}, {200, 200, 200}},
      {"flex: 2 100px", {"flex:2 100px", "flex:1 1 100px", "width:100px;flex:none"}, {300, 200, 100}},
      {"a percentage basis", {"flex-basis:50%", "flex-basis:100px", "width:20px"}, {300, 100, 20}},
      {"shrink weighted by the basis", {"width:400px", "width:400px;flex-shrink:3", "width:100px;flex-shrink:0"}, {325, 175, 100}},
      {"flex: none does not shrink", {"width:400px;flex:none", "width:400px", "width:1px;flex-shrink:0"}, {400, 199, 1}},
      {"max-width holds a growing item", {"flex-grow:1;max-width:100px", "flex-grow:1", "width:100px"}, {100, 400, 100}},
      {"min-width holds a shrinking item", {"width:500px;min-width:450px", "width:500px", "width:1px;flex-shrink:0"}, {450, 149, 1}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    auto page = Row("", c.items);
    EXPECT_EQ(Widths(page.get(), 3), c.widths);
    const std::vector<int32_t> xs = Xs(page.get(), 3);
    EXPECT_EQ(xs[1], xs[0] + c.widths[0]);
    EXPECT_EQ(xs[2], xs[1] + c.widths[1]);
  }
}

TEST_F(FlexTest, AnItemOfFullWidthTakesTheRowsWidthAndTheOthersShrink) {
  // The logo then the title of a header: the title is 100% wide and holds one short word.
  auto page = Load(
      "<body style='margin:0;font-size:16px'><div id=row style='display:flex;width:500px'>"
      "<div id=a style='width:100px;height:20px'></div>"
      "<div id=b style='width:100%'>Title</div></div></body>");
  const TRect a = Box(page.get(), "a"), b = Box(page.get(), "b");
  // 100 + 500 px wanted in 500: each gives up a share of the 100 px in proportion to its width.
  EXPECT_NEAR(a.width, 100 - 100 * 100 / 600, 1);
  EXPECT_NEAR(b.width, 500 - 100 * 500 / 600, 1);
  EXPECT_EQ(b.x, a.x + a.width);
  EXPECT_NEAR(b.x + b.width, 500, 1);
}

TEST_F(FlexTest, ItemsFollowTheirOrderAndStayInSourceOrderWhenItIsTheSame) {
  auto page = Row("", {"width:10px;order:2", "width:20px;order:-1", "width:30px", "width:40px",
                       "width:50px;order:-1"});
  // b and e (-1), then c and d (0), then a (2).
  EXPECT_EQ(Xs(page.get(), 5), (std::vector<int32_t>{140, 0, 70, 100, 20}));

  // A reversed row starts at the right.
  auto reversed = Row("flex-direction:row-reverse", {"width:10px", "width:20px;margin-left:5px", "width:30px"});
  EXPECT_EQ(Xs(reversed.get(), 3), (std::vector<int32_t>{590, 570, 535}));
  auto packedLeft = Row("flex-direction:row-reverse;justify-content:flex-end", {"width:10px", "width:20px"});
  EXPECT_EQ(Xs(packedLeft.get(), 2), (std::vector<int32_t>{20, 0}));
}

TEST_F(FlexTest, JustifyContentSpreadsTheSpaceLeftAndAutoMarginsTakeItFirst) {
  const struct {
    const char* justify;
    const char* lastItem;
    std::vector<int32_t> xs;
  } kCases[] = {
      {"flex-start", "", {0, 100, 200}},
      {"start", "", {0, 100, 200}},
      {"flex-end", "", {300, 400, 500}},
      {"end", "", {300, 400, 500}},
      {"center", "", {150, 250, 350}},
      {"space-between", "", {0, 250, 500}},
      {"space-around", "", {50, 250, 450}},
      {"space-evenly", "", {75, 250, 425}},
      {"center", "margin-left:auto", {0, 100, 500}},
      {"flex-end", "margin:0 auto", {0, 100, 350}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.justify) + " " + c.lastItem);
    auto page = Row(std::string("justify-content:") + c.justify,
                    {"width:100px", "width:100px", std::string("width:100px;") + c.lastItem});
    EXPECT_EQ(Xs(page.get(), 3), c.xs);
  }
}

TEST_F(FlexTest, AlignItemsPlacesItemsAcrossTheLine) {
  const struct {
    const char* align;
    int32_t y;           // of an item 20 px high in a row 100 px high
    int32_t autoHeight;  // of an item of no height of its own
  } kCases[] = {
      {"", 0, 100},  // stretch
      {"stretch", 0, 100},
      {"flex-start", 0, 0},
      {"baseline", 0, 0},
      {"center", 40, 0},
      {"flex-end", 80, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.align);
    auto page = Load(std::string("<body style='margin:0'><div id=row style='display:flex;height:100px;"
                                 "align-items:") + c.align + "'>"
                     "<div id=a style='width:10px;height:20px'></div><div id=b style='width:10px'></div>"
                     "<div id=c style='width:10px;height:20px;align-self:flex-end'></div></div></body>");
    EXPECT_EQ(Box(page.get(), "a").y, c.y);
    EXPECT_EQ(Box(page.get(), "b").height, c.autoHeight);
    EXPECT_EQ(Box(page.get(), "c").y, 80);
    EXPECT_EQ(Box(page.get(), "row").height, 100);
  }
}

TEST_F(FlexTest, WrappingRowsAndColumnsStayLaidOutAsBlocks) {
  for (const char* style : {"flex-wrap:wrap", "flex-flow:row wrap", "flex-direction:column",
                            "flex-direction:column-reverse", "flex-flow:column"}) {
    SCOPED_TRACE(style);
    auto page = Row(style, {"width:100px", "width:100px"});
    const TRect a = Box(page.get(), "a"), b = Box(page.get(), "b");
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(b.x, 0);
    EXPECT_EQ(b.y, a.y + 20);
  }
}

TEST_F(FlexTest, ARowOfTwentyThousandItemsIsLaidOut) {
  std::string html = "<body style='margin:0'><div id=row style='display:flex'>";
  for (int i = 0; i < 20000; ++i) html += "<i>" + std::to_string(i) + "</i>";
  html += "<div id=last style='width:40px;height:10px;flex-shrink:0'></div></div></body>";
  auto page = Load(html);
  const TRect row = Box(page.get(), "row"), last = Box(page.get(), "last");
  // Each number keeps its least width (its digits), so the row overflows to the right; the item
  // that does not shrink comes last, on the row's line.
  EXPECT_EQ(last.width, 40);
  EXPECT_GT(last.x, 20000 * 6);
  EXPECT_EQ(last.y, row.y);
}

// Text directly in a row is an item of its own, as wide as its words on one line.
TEST_F(FlexTest, TextDirectlyInARowIsAnItemBetweenTheOthers) {
  auto page = Load(
      "<body style='margin:0;font-size:16px'><div id=row style='display:flex'>"
      "Some words <b id=b>bold</b> more words<span id=s>end</span></div>"
      "<p id=after style='margin:0'>after</p></body>");
  const TRect row = Box(page.get(), "row"), b = Box(page.get(), "b"), s = Box(page.get(), "s"),
              after = Box(page.get(), "after");
  EXPECT_GT(b.x, 50);
  EXPECT_LT(b.x, 150);
  EXPECT_GT(s.x, b.x + b.width + 50);
  EXPECT_LT(s.x, b.x + b.width + 150);
  for (const TRect& item : {b, s}) EXPECT_EQ(item.y, row.y);
  // One line: the row is as tall as one line of text.
  EXPECT_EQ(row.height, b.height);
  EXPECT_EQ(after.y, row.y + row.height);
}

// Rows within rows measure each item once a layout, not once for each width the rows around them
// try: 40 of them, each holding the next, are laid out (each trying two widths of the next took
// twice as long a level, 13.6 s at 22 levels).
TEST_F(FlexTest, RowsNestedDeeplyAreLaidOutOnce) {
  constexpr int kDepth = 40;
  std::string html = "<body style='margin:0'>";
  for (int i = 0; i < kDepth; ++i) html += "<div style='display:flex;padding-left:2px'><i>a</i>";
  html += "<span id=deep>deep</span>";
  for (int i = 0; i < kDepth; ++i) html += "</div>";
  auto page = Load(html + "</body>");
  const TRect deep = Box(page.get(), "deep");
  EXPECT_GT(deep.x, 2 * kDepth);
  EXPECT_GT(deep.width, 0);
}

TEST_F(FlexTest, TheDocumentationTopBarHoldsItsItemsInARowWithinItsHeight) {
  // The narrow-screen bar of the Python documentation, as its style sheets make it.
  auto page = Load(
      "<style>.mobile-nav { position: fixed; width: 100%; height: 40px; top: 0; left: 0 }"
      ".mobile-nav * { box-sizing: border-box }"
      ".toggler__label { position: absolute; left: 0; top: 0; width: 40px; height: 40px }"
      ".nav-content { position: absolute; left: 0; top: 0; height: 40px; width: 100%;"
      "  padding: 0 1rem 0 45px; display: flex; align-items: center; background-color: white }"
      ".nav-logo { margin-right: 0.7rem; display: flex; flex: 0 0 auto }"
      ".nav-content img { width: 20px; height: 20px }"
      ".version_switcher_placeholder { flex: 0 1 0; margin-right: 1rem }"
      ".search { display: flex; flex: 1 1 auto; align-items: center; padding: 0 0 0 2px;"
      "  border: 1px solid #a9a9a9; height: 30px; overflow: hidden }"
      ".search input[type=text] { border: 0; width: 40px; height: 28px; flex: 1 1 auto }"
      ".search input[type=submit] { flex: 0 0 auto }"
      "h1 { margin: 0; font-size: 32px }</style>"
      "<body style='margin:0;font-size:16px'><div class=mobile-nav>"
      "<label id=menu class=toggler__label>&#9776;</label>"
      "<nav id=bar class=nav-content><a id=logo href='/' class=nav-logo><img src='' alt=L></a>"
      "<div id=switcher class=version_switcher_placeholder></div>"
      "<form id=search class=search><input type=text name=q><input id=go type=submit value=Go></form>"
      "</nav></div><h1>The Python Tutorial</h1></body>");
  const TRect bar = Box(page.get(), "bar"), logo = Box(page.get(), "logo"),
              search = Box(page.get(), "search");
  // The bar spans the screen, its padding within its width.
  EXPECT_EQ(bar.x, 0);
  EXPECT_EQ(bar.y, 0);
  EXPECT_EQ(bar.width, kWidth);
  EXPECT_EQ(bar.height, 40);
  EXPECT_EQ(logo.x, bar.x + 45);
  EXPECT_GT(search.x, logo.x + logo.width);
  EXPECT_NEAR(search.x + search.width, bar.x + bar.width - 16, 1);
  // Both side by side within the bar's 40 px, the search box centred in it.
  for (const TRect& item : {logo, search}) {
    EXPECT_GE(item.y, bar.y);
    EXPECT_LE(item.y + item.height, bar.y + 40);
  }
  EXPECT_EQ(search.y, bar.y + (40 - search.height) / 2);
  // The search form's own row: the text box grows, the button keeps its size at the right.
  const TRect go = Box(page.get(), "go");
  EXPECT_LT(go.width, 50);
  EXPECT_EQ(go.x + go.width, search.x + search.width - 1);  // inside the search box's border
}

}  // namespace
}  // namespace nfkit::page::testing
