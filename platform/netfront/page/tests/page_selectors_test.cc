// Which elements the rules of a page's style sheets reach, for every kind of selector the engine
// reads: ids, classes (one or several, in any case), tags, the universal selector, attributes,
// pseudo-classes and pseudo-elements, and the four combinators, long chains that must look past
// the nearest ancestor, and the order in which the rules that reach one element apply. The
// engine finds the rules of an element by the rightmost id, class or tag they name; the answers
// here are the ones it gave when it tried every rule on every element.
#include <gtest/gtest.h>
#include <litehtml.h>

#include <sstream>
#include <string>

#include "platform/netfront/page/page_impl.h"
#include "platform/netfront/page/tests/page_test_support.h"

namespace nfkit::page::testing {
namespace {

class SelectorsTest : public PageTest {
 protected:
  static litehtml::element* ById(Page* page, const std::string& id) {
    auto found = page->impl().byId.find(id);
    return found != page->impl().byId.end() ? found->second : nullptr;
  }

  // "id=value" for each id of `ids` (blank-separated): the z-index the rules gave that element,
  // empty when none did.
  static std::string ZIndexes(Page* page, const std::string& ids) {
    std::istringstream in(ids);
    std::string id, out;
    while (in >> id) {
      litehtml::element* el = ById(page, id);
      const char* value = el != nullptr ? el->get_style_property("z-index", false, nullptr) : "?";
      out += (out.empty() ? "" : " ") + id + "=" + (value != nullptr ? value : "");
    }
    return out;
  }

  // The z-index the rules gave the pseudo-element `name` ("::before", "::after") of `el`: "-" for
  // none, empty when the element has no such pseudo-element.
  static std::string PseudoZIndex(litehtml::element* el, const std::string& name) {
    const int n = el != nullptr ? static_cast<int>(el->get_children_count()) : 0;
    if (n == 0) return "";
    litehtml::element::ptr pseudo = el->get_child(name == "::before" ? 0 : n - 1);
    if (pseudo->get_tagName() != name) return "";
    const char* z = pseudo->get_style_property("z-index", false, nullptr);
    return z != nullptr ? z : "-";
  }

  // The ids of "a=1 b= c=2".
  static std::string IdsOf(const std::string& expected) {
    std::istringstream in(expected);
    std::string pair, ids;
    while (in >> pair) ids += pair.substr(0, pair.find('=')) + " ";
    return ids;
  }
};

TEST_F(SelectorsTest, EachKindOfRuleReachesTheElementsItNames) {
  const struct {
    const char* css;
    const char* body;
    const char* expected;  // id=z-index for every element with an id
  } kCases[] = {
      // Ids, in any case.
      {"#a { z-index: 1 }", "<p id=a></p><p id=b></p>", "a=1 b="},
      {"#A { z-index: 1 }", "<p id=a></p><p id=b></p>", "a=1 b="},
      {"p#a { z-index: 1 } div#b { z-index: 2 }", "<p id=a></p><p id=b></p>", "a=1 b="},
      // Classes: one of several, in any case, all of several, none.
      {".x { z-index: 2 }", "<p id=a class=x></p><p id=b class='y x'></p><p id=c class=xy></p>",
       "a=2 b=2 c="},
      {".X { z-index: 2 }", "<p id=a class=x></p><p id=b class=Y></p>", "a=2 b="},
      {".x.y { z-index: 3 }", "<p id=a class='y x'></p><p id=b class=x></p><p id=c class=y></p>",
       "a=3 b= c="},
      {"p.x { z-index: 3 }", "<p id=a class=x></p><div id=b class=x></div>", "a=3 b="},
      // Tags, in any case; the universal selector alone and with more.
      {"p { z-index: 4 }", "<p id=a></p><div id=b></div>", "a=4 b="},
      {"P { z-index: 4 }", "<P id=a></P><div id=b></div>", "a=4 b="},
      {"* { z-index: 5 }", "<p id=a></p><div id=b></div>", "a=5 b=5"},
      {"*.x { z-index: 5 } div * { z-index: 6 }", "<p id=a class=x></p><div id=b><i id=c></i></div>",
       "a=5 b= c=6"},
      // Attributes: present, equal, beginning, ending, containing; the class attribute compared
      // as the engine has always compared it.
      {"[title] { z-index: 7 }", "<p id=a title=t></p><p id=b></p>", "a=7 b="},
      {"[title=hi] { z-index: 7 }", "<p id=a title=hi></p><p id=b title=ho></p>", "a=7 b="},
      {"a[href^=http] { z-index: 7 }", "<a id=a href=http://x/>x</a><a id=b href=/y>y</a>",
       "a=7 b="},
      // (the engine reads $= its own way: a value that does not begin with the text)
      {"[title$=end] { z-index: 7 }", "<p id=a title=the-end></p><p id=b title=endless></p>",
       "a= b=7"},
      {"[title*=mid] { z-index: 7 }", "<p id=a title=amidst></p><p id=b title=edge></p>", "a=7 b="},
      {"[class=x] { z-index: 7 }", "<p id=a class=x></p><p id=b class=y></p><p id=c></p>",
       "a=7 b=7 c="},
      // Pseudo-classes: position among siblings, negation, a state no element is in.
      {"li:first-child { z-index: 8 }", "<ul><li id=a><li id=b></ul>", "a=8 b="},
      {"li:nth-child(2) { z-index: 8 }", "<ul><li id=a><li id=b><li id=c></ul>", "a= b=8 c="},
      {"li:last-child { z-index: 8 }", "<ul><li id=a><li id=b></ul>", "a= b=8"},
      {"p:not(.x) { z-index: 8 }", "<p id=a class=x></p><p id=b></p>", "a= b=8"},
      {"p:hover { z-index: 8 }", "<p id=a></p>", "a="},
      // Combinators.
      {"div p { z-index: 9 }", "<div><section><p id=a></p></section></div><p id=b></p>", "a=9 b="},
      {"div > p { z-index: 9 }", "<div><p id=a></p><section><p id=b></p></section></div>",
       "a=9 b="},
      {"h1 + p { z-index: 9 }", "<h1></h1><p id=a></p><p id=b></p>", "a=9 b="},
      {"h1 ~ p { z-index: 9 }", "<p id=a></p><h1></h1><p id=b></p><div></div><p id=c></p>",
       "a= b=9 c=9"},
      {"div.x > p + p { z-index: 9 }",
       "<div class=x><p id=a></p><p id=b></p></div><div><p></p><p id=c></p></div>", "a= b=9 c="},
      {"ul li a { z-index: 9 }", "<ul><li><b><a id=a href=#>a</a></b></li></ul><a id=b>b</a>",
       "a=9 b="},
      // Chains whose nearest match is not the one that holds: the search goes on past it.
      {".x > div span { z-index: 10 }",
       "<div class=x><div><b><div><span id=a>a</span></div></b></div></div>"
       "<div><div><span id=b>b</span></div></div>",
       "a=10 b="},
      {".x > div div span { z-index: 10 }",
       "<div class=x><div><div><b><div><span id=a>a</span></div></b></div></div></div>"
       "<div class=x><b><div><div><span id=b>b</span></div></div></b></div>",
       "a=10 b="},
      {"h1 + div span { z-index: 10 }",
       "<h1></h1><div><div><span id=a>a</span></div></div><div><span id=b>b</span></div>",
       "a=10 b="},
      {"section p ~ div > i { z-index: 10 }",
       "<section><p></p><b></b><div><i id=a>a</i></div></section><div><p></p><div><i id=b>b</i>"
       "</div></div>",
       "a=10 b="},
      // Rules of one element from every bucket: specificity, then the order of the sheet, then
      // importance.
      {"p { z-index: 1 } .x { z-index: 2 } #a { z-index: 3 } * { z-index: 4 }",
       "<p id=a class=x></p><p id=b class=x></p><p id=c></p><div id=d></div>", "a=3 b=2 c=1 d=4"},
      {"#a { z-index: 1 } p { z-index: 2 }", "<p id=a></p>", "a=1"},
      {"p.x { z-index: 1 } .x.y { z-index: 2 }", "<p id=a class='x y'></p>", "a=2"},
      {".y { z-index: 1 } .x { z-index: 2 }", "<p id=a class='x y'></p>", "a=2"},
      {"* { z-index: 1 !important } #a { z-index: 2 }", "<p id=a></p>", "a=1"},
      {"div p { z-index: 1 } p { z-index: 2 } body p { z-index: 3 }", "<div><p id=a></p></div>",
       "a=3"},
      // Media: the rules of a medium the device is not are kept out.
      {"@media print { p { z-index: 11 } } @media screen { div { z-index: 12 } }",
       "<p id=a></p><div id=b></div>", "a= b=12"},
  };
  for (const auto& c : kCases) {
    auto page = Load(std::string("<html><head><style>") + c.css + "</style></head><body>" +
                     c.body + "</body></html>");
    EXPECT_EQ(ZIndexes(page.get(), IdsOf(c.expected)), c.expected) << c.css << "  " << c.body;
  }
}

TEST_F(SelectorsTest, PseudoElementsTakeTheirRulesFromTheElementTheyBelongTo) {
  // The browser's sheet, applied last: a sheet applied after another drops what the earlier one
  // put before and after the elements.
  PageSettings settings;
  settings.userStyleSheet =
      "p.x::before { content: 'a'; z-index: 1 } p::after { content: 'b'; z-index: 2 }"
      " #b:before { content: 'c'; z-index: 3 }";
  auto page = Load("<html><body><p id=a class=x>one</p><p id=b>two</p><div id=c>three</div>"
                   "</body></html>",
                   settings);
  EXPECT_EQ(PseudoZIndex(ById(page.get(), "a"), "::before"), "1");
  EXPECT_EQ(PseudoZIndex(ById(page.get(), "a"), "::after"), "2");
  EXPECT_EQ(PseudoZIndex(ById(page.get(), "b"), "::before"), "3");
  EXPECT_EQ(PseudoZIndex(ById(page.get(), "b"), "::after"), "2");
  EXPECT_EQ(PseudoZIndex(ById(page.get(), "c"), "::before"), "");
  EXPECT_EQ(PseudoZIndex(ById(page.get(), "c"), "::after"), "");
  // The element's own style is not the pseudo-element's.
  EXPECT_EQ(ZIndexes(page.get(), "a b c"), "a= b= c=");
}

TEST_F(SelectorsTest, AStateRuleKeptForTheElementAppliesWhenTheElementEntersTheState) {
  // The kit never sets states, but the engine keeps such a rule with each element it could reach
  // and applies it once the element is in the state.
  auto page = Load(
      "<html><head><style>p { margin: 0 } .x:hover { z-index: 5 } div p:hover { z-index: 6 }"
      "</style></head>"
      "<body style='margin:0'><p id=a class=x style='height:20px'>a</p><div><p id=b"
      " style='height:20px'>b</p></div></body></html>");
  EXPECT_EQ(ZIndexes(page.get(), "a b"), "a= b=");
  litehtml::position::vector redraw;
  page->impl().document->on_mouse_over(300, 5, 300, 5, redraw);
  EXPECT_EQ(ZIndexes(page.get(), "a b"), "a=5 b=");
  page->impl().document->on_mouse_over(300, 25, 300, 25, redraw);
  EXPECT_EQ(ZIndexes(page.get(), "a b"), "a= b=6");
}

}  // namespace
}  // namespace nfkit::page::testing
