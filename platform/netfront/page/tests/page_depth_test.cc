// Pages no one writes by hand: elements nested a hundred thousand deep, and tags never closed.
// Each is parsed, laid out, painted and answered on a thread with the 1 MB stack of the device's
// Java threads, and parsed within the device's kit heap.
#include <gtest/gtest.h>

#include <string>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/page/page_impl.h"
#include "platform/netfront/page/tests/page_test_support.h"
#include "platform/netfront/page/tests/thread_stack.h"

namespace nfkit::page::testing {
namespace {

constexpr int64_t kDeviceHeap = 8 << 20;  // netfront.ini's default heaplimit

class DepthTest : public PageTest {
 protected:
  void TearDown() override {
    Heap::Kit().SetLimit(0);
    PageTest::TearDown();
  }

  static litehtml::element* ById(Page* page, const char* id) {
    auto found = page->impl().byId.find(id);
    return found != page->impl().byId.end() ? found->second : nullptr;
  }
  static int Depth(const litehtml::element* el) {
    int depth = 0;
    for (; el != nullptr; el = el->parent().get()) ++depth;
    return depth;
  }
};

TEST_F(DepthTest, APageNestedAHundredThousandDeepIsShownAndAnsweredOnAJavaThreadsStack) {
  // Blocks, lists, floats, positioned boxes and inline boxes, one inside the other, a link, a
  // list of options and a frame, then spans to a depth of 100,000, a link, a control and text at
  // the bottom.
  std::string html =
      "<html><head><style>ul { margin: 0; padding: 0 } li { margin-left: 1px }</style></head>"
      "<body style='margin:0'><form action=/send>";
  int depth = 3;  // html, body, form
  auto open = [&](const std::string& tags, int count) {
    for (int i = 0; i < count; ++i) html += tags;
    for (char c : tags) depth += c == '<' ? count : 0;
  };
  open("<div>", 200);
  open("<ul><li>", 60);
  open("<div style='float:left'>", 20);
  open("<div style='position:relative;overflow:hidden'>", 20);
  open("<span style='display:inline-block'>", 20);
  const int nearDepth = depth + 1;
  html += "<a id=near href=near.html>near link</a><select id=choice name=s><optgroup label=g>"
          "<option>one<option>two</optgroup></select><iframe id=frame src=inner.html></iframe>";
  open("<span>", 100000 - depth);
  html += "<a id=deep href=deep.html>deep link</a> <input id=field name=q value=v> deep text";
  ASSERT_EQ(depth, 100000);

  OnThreadWithStack(kJavaThreadStack, [&] {
    std::unique_ptr<Page> page = Load(html);
    Page::Impl& impl = page->impl();
    litehtml::element* near = ById(page.get(), "near");
    litehtml::element* deep = ById(page.get(), "deep");
    litehtml::element* field = ById(page.get(), "field");
    ASSERT_TRUE(near != nullptr && deep != nullptr && field != nullptr);
    // Everything deeper than 512 is at 512, as browsers have it: the deepest elements hold
    // nothing, what they held follows them.
    EXPECT_EQ(Depth(near), nearDepth);
    EXPECT_EQ(Depth(deep), 512);
    EXPECT_EQ(deep->get_children_count(), 0u);
    EXPECT_EQ(Depth(field), 512);
    const std::string text = impl.TextInside(impl.document->root().get(), 0);
    for (const char* kept : {"near link", "deep link", "deep text"}) {
      EXPECT_NE(text.find(kept), std::string::npos) << kept;
    }

    // Its records: the link and the control are targets, found where they are drawn.
    const Target* nearTarget = impl.FindTarget(impl.IdOf(near));
    const Target* fieldTarget = impl.FindTarget(impl.IdOf(field));
    ASSERT_NE(nearTarget, nullptr);
    ASSERT_NE(fieldTarget, nullptr);
    EXPECT_EQ(nearTarget->href, "http://pages.test/near.html");
    for (const Target* target : {nearTarget, fieldTarget}) {
      const TRect at = target->rect;
      ASSERT_FALSE(TRect_IsEmpty(&at));
      EXPECT_EQ(impl.HitTest(at.x + at.width / 2, at.y + at.height / 2), target->element);
    }
    EXPECT_NE(impl.BoxOf(field), nullptr);
    // A list of options and a frame beside the link.
    const Target* choice = impl.FindTarget(impl.IdOf(ById(page.get(), "choice")));
    ASSERT_NE(choice, nullptr);
    TFormNodeInfo info{};
    ASSERT_TRUE(impl.FormNodeInfo(choice->element, &info));
    EXPECT_EQ(info.kind, TFORMNODE_SELECT);
    ASSERT_EQ(page->Frames().size(), 1u);
    EXPECT_EQ(page->Frames()[0].url, "http://pages.test/inner.html");

    // Painted where the link lies.
    const TRect at = nearTarget->rect;
    ASSERT_LT(at.x + at.width, kWidth);
    PaintScreen(page.get(), at.y);
    EXPECT_GT(DarkPixels({at.x, 0, at.width, at.height}), 0);

    page.reset();
  });
}

TEST_F(DepthTest, UnclosedTagsAreParsedWithinTheDevicesHeap) {
  // 4,000 of <div><span><b><i>, never closed: 68 KB, each tag an error to the HTML parser.
  std::string html;
  for (int i = 0; i < 4000; ++i) html += "<div><span><b><i>";
  html += "the end of the soup";
  ASSERT_EQ(html.size(), 68000u + 19u);

  Heap::Kit().SetLimit(kDeviceHeap);
  OnThreadWithStack(kJavaThreadStack, [&] {
    Heap::Kit().ResetPeak();
    std::unique_ptr<Page> page = Load(html);
    // Counted on the kit heap, the parse and the page it makes stay within the device's heap:
    // the parser keeps no copy of its open elements per error.
    EXPECT_EQ(host_.noMemory, 0);
    EXPECT_LE(Heap::Kit().Peak(), kDeviceHeap);
    const std::string text = page->impl().TextInside(page->impl().document->root().get(), 0);
    EXPECT_NE(text.find("the end of the soup"), std::string::npos);
    PaintScreen(page.get());
    EXPECT_GT(DarkPixels({0, 0, kWidth, kHeight}), 0);
    page.reset();
  });
  // And the parser's memory is given back whole.
  EXPECT_EQ(Heap::Kit().InUse(), 0);
}

TEST_F(DepthTest, TheParseIsCountedOnTheKitHeap) {
  std::string html = "<body>";
  while (html.size() < 40000) html += "<p>Words of a <b>paragraph</b> with a <a href=x>link</a>.</p>";
  // A heap that holds all: the page is shown whole. A heap that holds the page's text and the
  // document it makes (13 bytes a byte of text) but not the parse beside them: the page is built
  // from as much of its beginning as the parse leaves room for.
  int32_t wholeHeight = 0;
  for (const auto& [limit, fits] : {std::pair{int64_t{4} << 20, true}, {int64_t{1} << 20, false}}) {
    SCOPED_TRACE(limit);
    Heap::Kit().SetLimit(limit);
    host_.noMemory = 0;
    host_.cuts = 0;
    std::unique_ptr<Page> page = Load(html);
    EXPECT_EQ(host_.noMemory > 0, !fits);
    EXPECT_EQ(host_.cuts > 0, !fits);
    EXPECT_GT(page->ContentHeight(), 0);
    if (fits) {
      wholeHeight = page->ContentHeight();
    } else {
      EXPECT_LT(page->ContentHeight(), wholeHeight);
    }
    // Whatever became of it, the parse's memory went back whole.
    page.reset();
    EXPECT_EQ(Heap::Kit().InUse(), 0);
  }
}

}  // namespace
}  // namespace nfkit::page::testing
