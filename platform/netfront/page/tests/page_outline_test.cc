// What the application walks besides targets: layout boxes out from an element (clipping boxes,
// hidden elements), image-map areas, and the page outline with its text and attributes.
#include <gtest/gtest.h>

#include <string>

#include "platform/netfront/page/tests/page_test_support.h"

namespace nfkit::page::testing {
namespace {

bool Meet(const TRect& a, const TRect& b) { return TRect_Intersects(&a, &b) != 0; }

TEST_F(PageTest, BoxesSayWhatClipsAnElementAndWhatIsHidden) {
  auto page = Load(
      "<body style='margin:0'><div style='overflow:hidden;height:20px;width:200px'>"
      "<a href=shown.html>shown</a><div style='height:60px'></div><a href=cut.html>cut</a></div>"
      "<table><tr><td><a href=cell.html>cell</a></td></tr></table>"
      "<p style='visibility:hidden'><a href=hidden.html>hidden</a></p>"
      "<p style='display:none'><a href=none.html>none</a></p><a href=empty.html></a></body>");
  ASSERT_EQ(TPageDepot_EventTargetCount(page->Depot()), 4);  // not displayed, not listed
  auto box = [&](int32_t index) {
    return TPageEditor_ElementBoxPix(page->Editor(),
                                     TPageDepot_EventTargetAt(page->Depot(), index)->element);
  };
  // Out from a link: its inline box, then the clipping block, then the body and the root.
  const TEventTarget* cut = TPageDepot_EventTargetAt(page->Depot(), 1);
  const TLayoutBox* link = box(1);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->kind, TBOX_INLINE);
  const TLayoutBox* clip = link->parent;
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->kind, TBOX_BLOCK);
  EXPECT_EQ(clip->flags, TBOX_FLAG_CLIP);
  EXPECT_EQ(clip->rect.height, 20);
  EXPECT_FALSE(Meet(clip->rect, cut->rect));  // the link lies wholly below what the box shows
  EXPECT_TRUE(Meet(clip->rect, TPageDepot_EventTargetAt(page->Depot(), 0)->rect));
  const TLayoutBox* body = clip->parent;
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->flags, 0);
  ASSERT_NE(body->parent, nullptr);
  EXPECT_EQ(body->parent->parent, nullptr);  // the root covers the document
  EXPECT_EQ(body->parent->rect.height, page->ContentHeight());

  // A table's link goes out through its cell (a block) and its row.
  int32_t kinds = 0;
  for (const TLayoutBox* b = box(2)->parent; b != nullptr; b = b->parent) {
    if (b->kind == TBOX_TABLE_ROW) kinds |= 1;
    if (b->kind == TBOX_BLOCK && b->parent != nullptr && b->parent->kind == TBOX_TABLE_ROW) kinds |= 2;
  }
  EXPECT_EQ(kinds, 3);

  // A hidden link keeps its place; its box says it is hidden; nothing hits it.
  const TEventTarget* hidden = TPageDepot_EventTargetAt(page->Depot(), 3);
  EXPECT_FALSE(TRect_IsEmpty(&hidden->rect));
  const TLayoutBox* wrapper = box(3);
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(wrapper->kind, TBOX_WRAPPER);
  EXPECT_EQ(wrapper->style, TBOX_STYLE_HIDDEN);
  ASSERT_NE(wrapper->content, nullptr);
  EXPECT_EQ(wrapper->content->kind, TBOX_INLINE);
  EXPECT_EQ(wrapper->parent->kind, TBOX_WRAPPER);  // its paragraph is hidden as well
  EXPECT_EQ(page->TargetAt(hidden->rect.x + 2, hidden->rect.y + 2), 0);
  // Nor what its box clips away.
  EXPECT_EQ(page->TargetAt(cut->rect.x + 2, cut->rect.y + 2), 0);
  const TEventTarget* shown = TPageDepot_EventTargetAt(page->Depot(), 0);
  EXPECT_EQ(page->TargetAt(shown->rect.x + 2, shown->rect.y + 2), shown->element);
  TRect doc = box(2)->rect;
  TPageEditor_TransCoordToDoc(page->Editor(), &doc);
  EXPECT_EQ(doc.y, box(2)->rect.y);
}

TEST_F(PageTest, ImageMapAreasAreTargetsWithTheBoundsOfTheirShapes) {
  auto page = Load(
      "<body style='margin:0'><img src=map.png width=200 height=100 usemap='#m' border=0>"
      "<map name=m><area shape=rect coords='10,20,50,60' href=r.html>"
      "<area shape=circle coords='100,50,10' href=c.html>"
      "<area shape=poly coords='150,10,190,30,160,90' href=p.html>"
      "<area shape=rect coords='1,2' href=broken.html><area shape=rect coords='0,0,5,5'></map>"
      "</body>");
  const struct {
    TRect rect;
    const char* href;
  } kAreas[] = {{{10, 20, 40, 40}, "http://pages.test/r.html"},
                {{90, 40, 20, 20}, "http://pages.test/c.html"},
                {{150, 10, 40, 80}, "http://pages.test/p.html"}};
  ASSERT_EQ(page->Targets().size(), std::size(kAreas));  // no coordinates, no address: none
  const TLayoutBox* image = nullptr;
  for (size_t i = 0; i < std::size(kAreas); ++i) {
    SCOPED_TRACE(i);
    const Target& area = page->Targets()[i];
    EXPECT_EQ(area.flags, TTARGET_FLAG_AREA);
    EXPECT_EQ(area.rect.x, kAreas[i].rect.x);
    EXPECT_EQ(area.rect.y, kAreas[i].rect.y);
    EXPECT_EQ(area.rect.width, kAreas[i].rect.width);
    EXPECT_EQ(area.rect.height, kAreas[i].rect.height);
    EXPECT_EQ(area.href, kAreas[i].href);
    // Its box lies within its image's.
    const TLayoutBox* box = TPageEditor_ElementBoxPix(page->Editor(), area.element);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->kind, TBOX_REPLACED);
    EXPECT_EQ(box->rect.x, area.rect.x);
    ASSERT_NE(box->parent, nullptr);
    image = box->parent;
    EXPECT_EQ(image->kind, TBOX_REPLACED);
    EXPECT_EQ(image->rect.width, 200);
    EXPECT_EQ(page->TargetAt(area.rect.x + area.rect.width / 2, area.rect.y + area.rect.height / 2),
              area.element);
    ASSERT_EQ(TPageEditor_FireEventAtElement(page->Editor(), area.element, TPAGEEVENT_CLICK), 1);
    ASSERT_EQ(host_.navigations.size(), i + 1);
    EXPECT_EQ(host_.navigations.back().url, kAreas[i].href);
  }
  EXPECT_EQ(page->TargetAt(5, 5), 0);  // the image outside its areas
}

TEST_F(PageTest, TheOutlineJoinsTextIntoNodesAndGivesTextAndAttributes) {
  auto page = Load(
      "<body><p id=p>Hello <b>big</b>  world<!-- a note --><script>var s = 1;</script></p>"
      "<pre id=pre>  kept\n  as is</pre><a id=a href='x.html' title='A &amp; B'>"
      "<img src=i.png alt='Alt text'> </a><select id=s><option> One  two </option></select>"
      "</body>");
  TPageOutline* outline = page->Outline();
  ASSERT_EQ(TPageDepot_PageOutline(page->Depot()), outline);
  // The elements come by their ids through the link's target and the name map's walk.
  const TEventTarget* link = TPageDepot_EventTargetAt(page->Depot(), 0);
  TOutlineNodeInfo info;
  ASSERT_EQ(TPageOutline_NodeInfo(outline, link->node, &info), 1);
  EXPECT_EQ(info.kind, TOUTLINE_NODE_ELEMENT);
  EXPECT_STREQ(info.tag, "a");
  const TElement body = info.parent;
  ASSERT_EQ(TPageOutline_NodeInfo(outline, body, &info), 1);
  EXPECT_STREQ(info.tag, "body");

  // The body's children in order, and the paragraph's: text runs joined, the comment left out.
  std::vector<std::string> seen;
  TElement paragraph = 0, pre = 0;
  for (TElement child = info.firstChild; child != 0;) {
    TOutlineNodeInfo node;
    ASSERT_EQ(TPageOutline_NodeInfo(outline, child, &node), 1);
    if (node.kind == TOUTLINE_NODE_ELEMENT) {
      seen.push_back(node.tag);
      if (seen.back() == "p") paragraph = child;
      if (seen.back() == "pre") pre = child;
    }
    child = node.nextSibling;
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"p", "pre", "a", "select"}));
  std::vector<std::string> parts;
  ASSERT_EQ(TPageOutline_NodeInfo(outline, paragraph, &info), 1);
  for (TElement child = info.firstChild; child != 0;) {
    TOutlineNodeInfo node;
    ASSERT_EQ(TPageOutline_NodeInfo(outline, child, &node), 1);
    EXPECT_EQ(node.parent, paragraph);
    parts.push_back(node.kind == TOUTLINE_NODE_TEXT
                        ? "'" + std::string(node.text, static_cast<size_t>(node.textLength)) + "'"
                        : std::string(node.tag));
    EXPECT_EQ(node.keepWhiteSpace, 0);
    child = node.nextSibling;
  }
  EXPECT_EQ(parts, (std::vector<std::string>{"'Hello '", "b", "'  world'", "script"}));

  ASSERT_EQ(TPageOutline_NodeInfo(outline, pre, &info), 1);
  TOutlineNodeInfo text;
  ASSERT_EQ(TPageOutline_NodeInfo(outline, info.firstChild, &text), 1);
  EXPECT_EQ(text.kind, TOUTLINE_NODE_TEXT);
  EXPECT_EQ(text.keepWhiteSpace, 1);
  EXPECT_STREQ(text.text, "  kept\n  as is");

  // Text inside a node, shaped as asked; a script's source is not the page's text.
  const struct {
    TElement node;
    int32_t flags;
    const char* expected;
  } kTexts[] = {
      {paragraph, 0, "Hello big  world"},
      {paragraph, TOUTLINE_TEXT_SQUEEZE, "Hello big world"},
      {pre, TOUTLINE_TEXT_TRIM, "kept\n  as is"},
      {link->node, TOUTLINE_TEXT_TRIM, ""},
  };
  for (const auto& c : kTexts) {
    TString* s = TPageOutline_CatTextChildren(outline, c.node, c.flags);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(String_Lock(s), c.expected);
    String_Delete(s);
  }
  // A select's option is its child in the outline.
  const TElement select = TPageOutline_FindElementByX(outline, body, "select");
  const TElement option = TPageOutline_FindElementByX(outline, select, "option");
  ASSERT_NE(option, 0);
  TString* optionText = TPageOutline_CatTextChildren(outline, option, TOUTLINE_TEXT_TRIM);
  EXPECT_STREQ(String_Lock(optionText), "One  two");
  String_Delete(optionText);

  // Attributes through the pane that shows the page; the image inside the link by its tag.
  TBrowserPane pane{};
  pane.depot = page->Depot();
  const TElement image = TPageOutline_FindElementByX(outline, link->node, "img");
  const struct {
    TElement element;
    const char* attribute;
    const char* expected;
  } kAttributes[] = {{link->node, "href", "x.html"}, {link->node, "title", "A & B"},
                     {image, "alt", "Alt text"}, {link->node, "alt", nullptr}};
  for (const auto& c : kAttributes) {
    TString* value = TBrowserPane_ElementAttrValToString(&pane, c.element, c.attribute);
    if (c.expected == nullptr) {
      EXPECT_EQ(value, nullptr);
    } else {
      ASSERT_NE(value, nullptr);
      EXPECT_STREQ(String_Lock(value), c.expected);
    }
    String_Delete(value);
  }
  EXPECT_EQ(TPageOutline_FindElementByX(outline, image, "img"), 0);  // only inside

  // Ids of nothing, and a page that is gone, give nothing.
  EXPECT_EQ(TPageOutline_NodeInfo(outline, 0, &info), 0);
  EXPECT_EQ(info.kind, 0);
  page.reset();
  EXPECT_EQ(TPageOutline_NodeInfo(outline, body, &info), 0);
  EXPECT_EQ(TPageOutline_CatTextChildren(outline, body, 0), nullptr);
  EXPECT_EQ(TBrowserPane_ElementAttrValToString(&pane, image, "alt"), nullptr);
}

}  // namespace
}  // namespace nfkit::page::testing
