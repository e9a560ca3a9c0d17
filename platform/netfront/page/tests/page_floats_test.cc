// Lines beside floats: narrowed at whatever depth the words are below the box that holds the
// floats, whole where no float is beside them, and found without a walk up the tree for each
// element placed when the holder has no floats.
#include <gtest/gtest.h>
#include <litehtml.h>

#include <string>

#include "platform/netfront/page/default_style.h"
#include "platform/netfront/page/page_impl.h"
#include "platform/netfront/page/tests/page_test_support.h"
#include "platform/netfront/page/tests/probing_container.h"

namespace nfkit::page::testing {
namespace {

class FloatsTest : public PageTest {};

TEST_F(FloatsTest, ALineBesideAFloatIsNarrowedAtAnyDepthAndWholeWhereNoFloatIsBesideIt) {
  const std::string kFloat = "<div style='float:left;width:100px;height:40px'></div>";
  const std::string kDeep = "<div><div><p style='margin:0'><img id=w width=10 height=10></p></div></div>";
  const struct {
    const char* what;
    std::string body;
    int x;
  } kCases[] = {
      {"beside a float of the body, three deep", kFloat + kDeep, 100},
      {"beside a float of the body, in an inline block", kFloat +
           "<div><span style='display:inline-block'><img id=w width=10 height=10></span></div>",
       100},
      {"no float", kDeep, 0},
      {"below the float", kFloat + "<div style='height:60px'></div>" + kDeep, 0},
      {"the float held by a box of its own before",
       "<div style='overflow:hidden'>" + kFloat + "</div>" + kDeep, 0},
      {"beside a float of a box of its own, two deep in it",
       "<div style='overflow:hidden'>" + kFloat + kDeep + "</div>", 100},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    auto page = Load("<html><body style='margin:0'>" + c.body + "</body></html>");
    const litehtml::element* word = page->impl().byId.at("w");
    EXPECT_EQ(word->get_placement().x, c.x);
    // Laid out again at another width: what the first layout found is not taken for this one.
    PageSettings narrower;
    narrower.viewportWidth = 300;
    page->SetSettings(narrower);
    Settle(page.get());
    EXPECT_EQ(word->get_placement().x, c.x);
  }
}

TEST_F(FloatsTest, TheLinesOfDeepBoxesWithNoFloatBesideThemDoNotAskEveryBoxAbove) {
  // Each block placed in the deepest probe starts a line, whose width each probe above it was
  // asked for in turn up to the box that holds the floats: the depth times the blocks.
  constexpr int kDepth = 40, kBlocks = 500;
  litehtml::context context;
  context.load_master_stylesheet(kDefaultStyleSheet);
  std::string html = "<html><body>";
  for (int i = 0; i < kDepth; ++i) html += "<probe style='display:block'>";
  for (int i = 0; i < kBlocks; ++i) html += "<div>w</div>";
  ProbingContainer container;
  litehtml::document::ptr document =
      litehtml::document::createFromUTF8(html.c_str(), &container, &context);
  document->render(600);
  // The deepest probe is asked once a block it places; the probes above it are not.
  EXPECT_GE(container.lineQueries, kBlocks);
  EXPECT_LE(container.lineQueries, 3L * kBlocks);
}

}  // namespace
}  // namespace nfkit::page::testing
