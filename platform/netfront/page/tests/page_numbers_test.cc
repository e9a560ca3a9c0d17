// Pages that give numbers no layout can hold (spans, list numbers, sizes and lengths at and past
// the 32-bit range), and style sheets nested far past any real one. Each page is loaded on a
// thread with the 1 MB stack of the device's Java threads, laid out and painted, and the next
// page is loaded after it.
#include <gtest/gtest.h>
#include <litehtml.h>
#include <litehtml/ranged_numbers.h>

#include <stdint.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "platform/netfront/page/page_impl.h"
#include "platform/netfront/page/tests/page_test_support.h"
#include "platform/netfront/page/tests/thread_stack.h"

namespace nfkit::page::testing {
namespace {

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

class NumbersTest : public PageTest {
 protected:
  static litehtml::element* ById(Page* page, const std::string& id) {
    auto found = page->impl().byId.find(id);
    return found != page->impl().byId.end() ? found->second : nullptr;
  }
  // The element's box in document coordinates.
  static litehtml::position Box(Page* page, const std::string& id) {
    litehtml::element* element = ById(page, id);
    EXPECT_NE(element, nullptr) << id;
    return element != nullptr ? element->get_placement() : litehtml::position();
  }
  static std::string Text(Page* page) {
    return page->impl().TextInside(page->impl().document->root().get(), 0);
  }

  // Every element's box ends within int: a box placed at or sized to a number past the range
  // ends beyond it (the sums that wrap around are the sanitizer build's to find).
  static void ExpectBoxesWithinInt(Page* page) {
    std::vector<litehtml::element*> todo = {page->impl().document->root().get()};
    while (!todo.empty()) {
      litehtml::element* element = todo.back();
      todo.pop_back();
      const litehtml::position box = element->get_placement();
      for (const int64_t end : {int64_t{box.x} + box.width, int64_t{box.y} + box.height}) {
        EXPECT_LE(end, INT_MAX) << element->get_tagName();
        EXPECT_GE(end, INT_MIN) << element->get_tagName();
      }
      for (int i = 0, n = static_cast<int>(element->get_children_count()); i < n; ++i) {
        todo.push_back(element->get_child(i).get());
      }
    }
  }

  // Loads `html` on a Java thread's stack, paints it, then loads a next page there; `check`
  // looks at the first page while it is shown. `name` marks the failures (a trace holds on the
  // thread that sets it only).
  void LoadAndMoveOn(const std::string& name, const std::string& html,
                     const std::function<void(Page*)>& check = {}) {
    OnThreadWithStack(kJavaThreadStack, [&] {
      SCOPED_TRACE(name);
      std::unique_ptr<Page> page = Load(html);
      PaintScreen(page.get());
      if (check) check(page.get());
      page.reset();
      page = Load("<p>the next page</p>");
      PaintScreen(page.get());
      EXPECT_NE(Text(page.get()).find("the next page"), std::string::npos);
    });
  }
};

TEST(RangedNumbersTest, AttributesAreReadAsHtmlReadsIntegersIntoTheirRange) {
  const struct {
    const char* text;
    int any;       // html_int(text, -7, -1000, 1000)
    int positive;  // html_non_negative_int(text, -7, 1000)
  } cases[] = {
      {nullptr, -7, -7},
      {"", -7, -7},
      {".", -7, -7},
      {"x", -7, -7},
      {"-", -7, -7},
      {"0", 0, 0},
      {"-0", 0, 0},
      {" \t\n12px", 12, 12},
      {"+12", 12, 12},
      {"-1", -1, -7},
      {"1001", 1000, 1000},
      {"-1000000000", -1000, -7},
      {"2147483648", 1000, 1000},
      {"8888888888888888888888", 1000, 1000},
      {"-8888888888888888888888", -1000, -7},
      {"3.9", 3, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text != nullptr ? c.text : "(none)");
    EXPECT_EQ(litehtml::html_int(c.text, -7, -1000, 1000), c.any);
    EXPECT_EQ(litehtml::html_non_negative_int(c.text, -7, 1000), c.positive);
  }
  // The whole int range, and a number just past it held at its end.
  EXPECT_EQ(litehtml::html_int("-2147483648", 0, INT_MIN, INT_MAX), INT_MIN);
  EXPECT_EQ(litehtml::html_int("2147483648", 0, INT_MIN, INT_MAX), INT_MAX);
}

TEST(RangedNumbersTest, LengthsAndSumsSaturate) {
  EXPECT_EQ(litehtml::to_px(1e30), litehtml::max_length_px);
  EXPECT_EQ(litehtml::to_px(-1e30), -litehtml::max_length_px);
  EXPECT_EQ(litehtml::to_px(std::nan("")), 0);
  EXPECT_EQ(litehtml::to_px(-12.7), -12);
  EXPECT_EQ(litehtml::add_extent(INT_MAX, INT_MAX), litehtml::max_extent_px);
  EXPECT_EQ(litehtml::add_extent(INT_MIN, -1), -litehtml::max_extent_px);
  EXPECT_EQ(litehtml::add_extent(40, -2), 38);
}

TEST_F(NumbersTest, NumbersPastTheEnginesRangeAreHeldWithinIt) {
  const std::string big = "2147483647", past = "2147483648", huge = "99999999999";
  const struct {
    const char* name;
    std::string html;
  } cases[] = {
      {"colspan 0", "<table><tr><td colspan=0>x</td></tr></table>"},
      {"colspan -1", "<table><tr><td colspan=-1>x</td><td>y</td></tr></table>"},
      {"colspan -1e9", "<table><tr><td colspan=-1000000000>x</td></tr></table>"},
      {"colspan 2^31-1", "<table><tr><td colspan=" + big + ">x</td></tr></table>"},
      // the fuzz target's shapes: a span with no number, and a rowspan past int
      {"colspan empty", "<table><tr><td colspan=>x<td>b<tr><td>c</table>"},
      {"colspan dot", "<table><tr><td colspan=.>x<td>b<tr><td>c</table>"},
      {"rowspan 0", "<table><tr><td rowspan=0>x<td>b<tr><td>c</table>"},
      {"rowspan past int", "<table><tr><td rowspan=8888888888888888888888>x<td>b<tr><td>c</table>"},
      {"rowspan 65535", "<table><tr><td rowspan=65535>x</td><td>y</td></tr><tr><td>z</td></table>"},
      {"ol start", "<ol start=" + big + "><li>x<li>y<li>z</ol>"},
      {"ol start past int", "<ol start=-" + huge + " style='list-style-type:lower-roman'><li>x<li>y</ol>"},
      {"img size", "<img width=-1 height=" + big + " src=a.png>x"},
      {"img size both", "<img width=" + big + " height=" + big + " src=a.png>x"},
      {"controls", "<form>x<input size=" + big + " maxlength=" + big + "><textarea rows=" + big +
                       " cols=" + big + "></textarea><select size=" + big + "><option>y</select></form>"},
      {"table attributes", "<table cellpadding=" + big + " cellspacing=" + big + " border=" + big +
                               " width=" + big + "><tr><td>x<td>y</table>"},
      {"image attributes", "<img src=a.png border=" + big + " hspace=" + big + " vspace=" + big + ">x"},
      {"rule and font", "<hr size=" + big + " width=" + big + "><font size=" + big + ">x</font>"},
      {"tab-size", "<pre style='tab-size:" + big + "'>x\ty</pre>"},
      {"text-indent", "<p style='text-indent:" + past + "px'>x</p><p style='text-indent:-" + past + "9px'>y</p>"},
      {"border-width", "<div style='border:" + past + "px solid black'>x</div>"},
      {"margin", "<div style='margin:" + past + "px'>x</div><div style='margin:-" + past + "px'>y</div>"},
      {"padding", "<div style='padding:" + past + "px'>x</div>"},
      {"absolute left", "<div style='position:absolute;left:" + big + "px;top:" + big + "px'>x</div>"},
      {"absolute right", "<div style='position:absolute;right:" + big + "px;bottom:" + big + "px'>x</div>"},
      {"width past int", "<div style='width:" + past + "px'>x</div>"},
      {"font-size", "<p style='font-size:" + huge + "px'>x</p>"},
      {"line-height", "<p style='line-height:" + huge + "'>x</p><p style='line-height:" + huge + "px'>y</p>"},
      {"border-spacing", "<table style='border-spacing:" + big + "px'><tr><td>x<td>y</table>"},
      {"points and inches", "<div style='width:" + huge + "pt;height:" + huge + "in;margin-left:" + huge + "cm'>x</div>"},
      {"nth-child", "<style>li:nth-child(2n-2147483648){color:red}</style><ul><li>x<li>y</ul>"},
      {"inline blocks", "<span style='display:inline-block;width:2000000000px'>x</span>"
                        "<span style='display:inline-block;width:2000000000px'>y</span>"},
      {"alpha", "<p style='color:rgba(0,0,0,1e99999999999)'>x</p>"},
      {"z-index", "<div style='position:relative;z-index:" + past + "'>x</div>"},
      // lengths within range whose sums are not: 300 blocks 10^7 px tall, rows and columns of
      // 10^6 px, margins of 10^6 px nested 500 deep
      {"tall blocks", Repeat("<div style='height:10000000px'>x</div>", 300)},
      {"tall rows", "<table>" + Repeat("<tr style='height:1000000px'><td>x", 3000) + "</table>"},
      {"wide columns", "<table><tr>" + Repeat("<td style='width:1000000px'>x", 3000) + "</table>"},
      {"nested margins", Repeat("<div style='margin:1000000px'>", 500) + "x"},
  };
  for (const auto& c : cases) {
    LoadAndMoveOn(c.name, c.html, [](Page* page) {
      EXPECT_NE(Text(page).find('x'), std::string::npos);
      ExpectBoxesWithinInt(page);
    });
  }
}

TEST_F(NumbersTest, AColspanIsOneWhenItIsNoPositiveNumberAndAThousandAtMost) {
  // A cell `a` with the span over a row of 1,001 cells; `b` after it.
  const std::string cells = [] {
    std::string row;
    for (int i = 0; i < 1001; ++i) row += "<td id=c" + std::to_string(i) + ">c";
    return row;
  }();
  const struct {
    const char* colspan;
    int spans;
  } cases[] = {
      {"0", 1}, {"-1", 1}, {"-1000000000", 1}, {"x", 1}, {"", 1}, {".", 1}, {"2", 2}, {"1001", 1000},
  };
  for (const auto& c : cases) {
    LoadAndMoveOn(std::string("colspan=") + c.colspan,
                  "<table><tr><td id=a colspan='" + std::string(c.colspan) + "'>a<td id=b>b<tr>" +
                      cells + "</table>",
                  [&](Page* page) {
                    const litehtml::position a = Box(page, "a"), b = Box(page, "b");
                    const litehtml::position first = Box(page, "c0");
                    const litehtml::position last = Box(page, "c" + std::to_string(c.spans - 1));
                    const litehtml::position next = Box(page, "c" + std::to_string(c.spans));
                    EXPECT_EQ(a.left(), first.left());
                    EXPECT_EQ(a.right(), last.right());
                    EXPECT_EQ(b.left(), next.left());
                  });
  }
}

TEST_F(NumbersTest, ARowspanSpansTheRowsItCanAndOneWhenItIsNoNumber) {
  // `a` in the first of three rows; `c` and `d` begin the next two, in the second column when `a`
  // spans down to their row.
  const struct {
    const char* rowspan;
    int spans;
  } cases[] = {
      {"0", 3},  {"2", 2},  {"65535", 3}, {"2147483648", 3}, {"8888888888888888888888", 3},
      {"1", 1},  {"-1", 1}, {"x", 1},     {"", 1},
  };
  for (const auto& c : cases) {
    LoadAndMoveOn(std::string("rowspan=") + c.rowspan,
                  "<table><tr><td id=a rowspan='" + std::string(c.rowspan) +
                      "'>a<td id=b>b<tr><td id=c>c<tr><td id=d>d</table>",
                  [&](Page* page) {
                    const litehtml::position a = Box(page, "a"), b = Box(page, "b"),
                                             c2 = Box(page, "c"), d = Box(page, "d");
                    EXPECT_EQ(c2.left(), c.spans >= 2 ? b.left() : a.left());
                    EXPECT_EQ(d.left(), c.spans >= 3 ? b.left() : a.left());
                    EXPECT_EQ(a.bottom(), (c.spans == 1 ? b : c.spans == 2 ? c2 : d).bottom());
                  });
  }
}

TEST_F(NumbersTest, ARowspanOfZeroSpansTheRestOfItsRowGroup) {
  // `a` spans rows 1 to 3 of the first body, so that c and d move to the second column; the next
  // body starts again in the first. `f` spans its own, last row only.
  LoadAndMoveOn(
      "row groups",
      "<table><tbody><tr><td id=a rowspan=0>a<td id=b>b<tr><td id=c>c<tr><td id=d>d</tbody>"
      "<tbody><tr><td id=e>e<td>e<tr><td id=f rowspan=0>f<td id=g>g</tbody></table>",
      [](Page* page) {
        const litehtml::position a = Box(page, "a"), b = Box(page, "b"), c = Box(page, "c"),
                                 d = Box(page, "d"), e = Box(page, "e"), f = Box(page, "f"),
                                 g = Box(page, "g");
        EXPECT_EQ(c.left(), b.left());
        EXPECT_EQ(d.left(), b.left());
        EXPECT_EQ(a.top(), b.top());
        EXPECT_EQ(a.bottom(), d.bottom());
        EXPECT_EQ(e.left(), a.left());
        EXPECT_LT(a.bottom(), e.top());
        EXPECT_EQ(f.left(), a.left());
        EXPECT_EQ(f.bottom(), g.bottom());
      });
}

TEST_F(NumbersTest, StyleNestedPastTheBoundIsDroppedAndWithinItApplies) {
  // Each sheet hides the paragraph if the engine takes its rule. An even number of :not() around
  // `p` matches p.
  const auto nots = [](int depth) { return "p" + Repeat(":not(", depth) + "p" + Repeat(")", depth); };
  const auto media = [](int depth) {
    return Repeat("@media screen{", depth) + "p{display:none}" + Repeat("}", depth);
  };
  const struct {
    const char* name;
    std::string sheet;
    bool applies;
  } cases[] = {
      {":not( 512 deep", nots(512) + "{display:none}", true},
      {":not( 514 deep", nots(514) + "{display:none}", false},
      {":not( 4000 deep", nots(4000) + "{display:none}", false},
      {":nth-child( 4000 deep", "p" + Repeat(":nth-child(", 4000) + "1" + Repeat(")", 4000) + "{display:none}", false},
      {"@media 512 deep", media(512), true},
      {"@media 513 deep", media(513), false},
      {"@media 4000 deep", media(4000), false},
      {"@media ( 4000 deep",
       "@media " + Repeat("(", 4000) + "min-width:1px" + Repeat(")", 4000) + "{p{display:none}}", false},
      {"500 compound selectors", Repeat("div ", 499) + "p{display:none}", true},
      {"4000 compound selectors", Repeat("div ", 3999) + "p{display:none}", false},
      {"4000 compound selectors, child", Repeat("div>", 3999) + "p{display:none}", false},
  };
  for (const auto& c : cases) {
    // The paragraph lies below 600 blocks (512 deep at most), so that each compound has its own.
    LoadAndMoveOn(c.name, "<style>" + c.sheet + "</style>" + Repeat("<div>", 600) + "<p id=p>x</p>",
                  [&](Page* page) {
                    litehtml::element* p = ById(page, "p");
                    ASSERT_NE(p, nullptr);
                    EXPECT_EQ(p->get_display() == litehtml::display_none, c.applies);
                  });
  }
}

}  // namespace
}  // namespace nfkit::page::testing
