// The HTML parser's own lists stay within their bounds whatever a page holds, so that its work
// stays linear in the page: the stack of open elements (and so the tree it makes) is at most 512
// deep, the list of active formatting elements at most 64 long, a tag keeps at most 256
// attributes.
#include <gtest/gtest.h>
#include <gumbo.h>

#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

namespace nfkit::page::testing {
namespace {

constexpr int kMostOpenElements = 512;

// A parse whose memory goes back whole, never through gumbo_destroy_output (which recurses as deep
// as the tree).
class Parse {
 public:
  explicit Parse(const std::string& html) : html_(html) {
    options_ = kGumboDefaultOptions;
    options_.userdata = &blocks_;
    options_.allocator = [](void* blocks, size_t size) {
      void* block = malloc(size);
      static_cast<std::vector<void*>*>(blocks)->push_back(block);
      return block;
    };
    options_.deallocator = [](void*, void*) {};
    options_.max_errors = 0;
    output_ = gumbo_parse_with_options(&options_, html_.data(), html_.size());
  }
  ~Parse() {
    for (void* block : blocks_) free(block);
  }
  const GumboOutput* output() const { return output_; }

 private:
  std::string html_;
  std::vector<void*> blocks_;
  GumboOptions options_;
  GumboOutput* output_;
};

const GumboVector& Children(const GumboNode* node) { return node->v.element.children; }

// The depth of the deepest element (html: 1), and the depth of the text node holding `text`
// (0: none).
struct Depths {
  int deepest = 0;
  int text = 0;
};

Depths Measure(const GumboNode* root, const std::string& text) {
  Depths found;
  struct Step {
    const GumboNode* node;
    int depth;
  };
  std::vector<Step> walk{{root, 1}};
  while (!walk.empty()) {
    const Step step = walk.back();
    walk.pop_back();
    if (step.node->type == GUMBO_NODE_TEXT) {
      if (step.node->v.text.text == text) found.text = step.depth;
      continue;
    }
    if (step.node->type != GUMBO_NODE_ELEMENT && step.node->type != GUMBO_NODE_TEMPLATE) continue;
    found.deepest = std::max(found.deepest, step.depth);
    const GumboVector& children = Children(step.node);
    for (unsigned i = 0; i < children.length; ++i) {
      walk.push_back({static_cast<const GumboNode*>(children.data[i]), step.depth + 1});
    }
  }
  return found;
}

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(HtmlParserBoundsTest, NoNestingGoesDeeperThanTheBoundAndTheTextAfterItIsKept) {
  // Where the deepest elements may close early, the tree is as deep as the stack at most. Tables
  // and selects stay open until their own end: an element opened inside one at the bound closes
  // an element below it, and what they hold goes deeper than the stack, until the stack holds
  // only such elements and start tags are dropped; each element below them lets one table's
  // worth deeper.
  constexpr int kHeldDeeper = 3 * kMostOpenElements;
  struct Case {
    const char* name;
    std::string html;
    int deepest;
  };
  const Case cases[] = {
      {"nested divisions", Repeat("<div>", 5000), kMostOpenElements},
      {"nested formatting elements", Repeat("<b>", 2500) + Repeat("<i id=x>", 2500),
       kMostOpenElements},
      {"unclosed soup", Repeat("<div><span><b><i>", 1500), kMostOpenElements},
      {"nested lists", Repeat("<ul><li>", 2500), kMostOpenElements},
      {"nested svg", "<svg>" + Repeat("<g>", 5000), kMostOpenElements},
      {"nested tables", Repeat("<table><tr><td>", 1000), kMostOpenElements},
      {"tables in divisions", Repeat("<div><table><tr><td><p>", 1000), kHeldDeeper},
      {"selects in option groups", Repeat("<select><option><optgroup>", 2500), kHeldDeeper},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Parse parse(c.html + "the end");
    const Depths depths = Measure(parse.output()->root, "the end");
    EXPECT_LE(depths.deepest, c.deepest);
    EXPECT_GT(depths.text, 0);
    EXPECT_LE(depths.text, c.deepest + 1);
  }
}

// At the bound, each new element closes the deepest one: it is added at that depth as the next
// child of the element that held the deepest ones, and so is everything after it.
TEST(HtmlParserBoundsTest, ElementsPastTheBoundFollowTheDeepestOne) {
  // html and body, then divisions to the bound, then a dozen more and a paragraph.
  constexpr int kOnTheStack = kMostOpenElements - 2;
  constexpr int kPast = 12;
  Parse parse("<body>" + Repeat("<div>", kOnTheStack + kPast) + "<p id=last>last</p>");
  const GumboNode* holder = parse.output()->root;
  // html, body, then divisions down to the one that holds the deepest elements.
  for (int depth = 1; depth < kMostOpenElements - 1; ++depth) {
    const GumboVector& children = Children(holder);
    ASSERT_GT(children.length, 0u);
    holder = static_cast<const GumboNode*>(children.data[children.length - 1]);
  }
  const GumboVector& deepest = Children(holder);
  // The division at the bound, those past it and the paragraph, side by side: each closed the one
  // before it.
  ASSERT_EQ(deepest.length, 1u + kPast + 1u);
  for (unsigned i = 0; i < deepest.length; ++i) {
    const GumboNode* node = static_cast<const GumboNode*>(deepest.data[i]);
    ASSERT_EQ(node->type, GUMBO_NODE_ELEMENT);
    EXPECT_EQ(node->v.element.tag, i + 1 < deepest.length ? GUMBO_TAG_DIV : GUMBO_TAG_P);
    EXPECT_EQ(Children(node).length, i + 1 < deepest.length ? 0u : 1u);
  }
}

// Distinct formatting elements reopened after a paragraph that held them closes: at most as many
// as the list of active formatting elements keeps.
TEST(HtmlParserBoundsTest, AtMostSixtyFourFormattingElementsAreReopened) {
  std::string html = "<body><p>";
  for (int i = 0; i < 200; ++i) html += "<b id=" + std::to_string(i) + ">";
  html += "</p>reopened";
  Parse parse(html);
  const Depths depths = Measure(parse.output()->root, "reopened");
  // html, body, then the reopened elements around the text.
  ASSERT_GT(depths.text, 3);
  EXPECT_LE(depths.text - 3, 64);
  EXPECT_GE(depths.text - 3, 60);
}

TEST(HtmlParserBoundsTest, ATagKeepsItsFirst256Attributes) {
  std::string html = "<body><p";
  for (int i = 0; i < 5000; ++i) html += " a" + std::to_string(i) + "=" + std::to_string(i);
  html += " id=late>text";
  Parse parse(html);
  const GumboNode* body = static_cast<const GumboNode*>(Children(parse.output()->root).data[1]);
  const GumboNode* p = static_cast<const GumboNode*>(Children(body).data[0]);
  const GumboVector& attributes = p->v.element.attributes;
  ASSERT_EQ(attributes.length, 256u);
  EXPECT_STREQ(static_cast<const GumboAttribute*>(attributes.data[255])->name, "a255");
  EXPECT_STREQ(static_cast<const GumboAttribute*>(attributes.data[255])->value, "255");
  EXPECT_EQ(gumbo_get_attribute(&attributes, "id"), nullptr);
  ASSERT_EQ(Children(p).length, 1u);
  EXPECT_STREQ(static_cast<const GumboNode*>(Children(p).data[0])->v.text.text, "text");
}

}  // namespace
}  // namespace nfkit::page::testing
