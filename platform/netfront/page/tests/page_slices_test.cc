// A page's document is parsed and its elements made over several passes, a slice of its text at a
// time: built in slices of any size, a page has the same element tree as built in one, wherever
// the seams fall (inside a tag, an attribute, a comment, a script, a character reference).
#include <gtest/gtest.h>

#include <stddef.h>
#include <stdint.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/netfront/page/page_impl.h"
#include "platform/netfront/page/tests/page_test_support.h"

namespace nfkit::page::testing {
namespace {

// One slice as large as any page here: the whole page in one pass.
constexpr size_t kWhole = size_t{1} << 30;

// Pages of our own: tables (some unclosed, one with text foster-parented out of it), forms,
// scripts with markup in their text, comments, character references, misnested formatting
// elements (the adoption agency moves elements made before), lists and paragraphs never closed.
const char* const kPages[] = {
    "<!DOCTYPE html><html><head><title>T &amp; t</title>"
    "<style>p { margin: 0 } /* <b>not a tag</b> */</style>"
    "<script>var s = '<div>' + \"</p>\"; if (1 < 2 && 3 > 2) { document.title += '' }</script>"
    "</head><body><!-- a comment -- with <tags> inside -->"
    "<p id=first class='a b'>Caf&eacute; &#233;&#x20AC; &notanentity; &lt;&gt;&nbsp;end"
    "<table border=1><tr><td>one<td>two<tr><td colspan=2>three</table>"
    "<table>stray text<tr><td>cell</td></tr></table>"
    "<form action=/send method=post><input name=q value='a &quot;b&quot;'>"
    "<select name=s><option>one<option selected>two</select>"
    "<textarea name=t>&lt;kept&gt; as text</textarea><button>Go</button></form>"
    "<ul><li>one<li>two<ul><li>inner</ul><li>three</ul>"
    "<p>a <b>bold <i>both</b> italic</i> plain <a href=x>link <b>bold link</a> after</b>"
    "<div><p>unclosed paragraph<div>unclosed division<span>unclosed span"
    "<pre>\n  kept   as   written\n</pre><![CDATA[not cdata in html]]><br/><hr>",

    "<html><body>"
    "<p><font color=red><b>one<p>two<p>three</b></font>"
    "<table><tr><td><table><tr><td>nested</td></tr></table></td></tr></table>"
    "<dl><dt>term<dd>definition<dt>term two<dd>definition two</dl>"
    "<svg width=10 height=10><circle r=5 /><foreignObject><p>html in svg</p></foreignObject></svg>"
    "<math><mi>x</mi></math><template><p>template</p></template>"
    "<noscript><p>no script</p></noscript><iframe src=inner.html></iframe>",
};

// The element tree of a page as text: each element's tag, a few attributes and its text, one line
// an element, indented by depth.
std::string TreeText(litehtml::element* root) {
  std::string out;
  struct Step {
    litehtml::element* element;
    int depth;
  };
  std::vector<Step> walk{{root, 0}};
  while (!walk.empty()) {
    const Step step = walk.back();
    walk.pop_back();
    out.append(static_cast<size_t>(step.depth), ' ');
    out += step.element->get_tagName();
    for (const char* name : {"id", "class", "href", "name", "value", "colspan", "selected"}) {
      if (const char* value = step.element->get_attr(name)) out += std::string(" ") + name + "=" + value;
    }
    std::string text;
    step.element->get_text(text);
    if (step.element->get_tagName()[0] == '\0') out += " [" + text + "]";
    out += '\n';
    const size_t children = step.element->get_children_count();
    for (size_t i = children; i-- > 0;) walk.push_back({step.element->get_child(static_cast<int>(i)).get(), step.depth + 1});
  }
  return out;
}

class SlicesTest : public PageTest {
 protected:
  // A page of `html` built in slices of `slice` bytes, laid out.
  std::unique_ptr<Page> LoadInSlices(const std::string& html, size_t slice) {
    auto page = std::make_unique<Page>(&host_, "http://pages.test/index.html", PageSettings());
    page->impl().sliceBytes = slice;
    page->SetContentType("text/html", "");
    page->AppendDocument(html.data(), html.size());
    page->FinishDocument();
    // A pass builds one slice; the cap is a page's text a byte at a time, twice over. Style
    // sheets and images are refused: the page is built without them.
    size_t answered = 0;
    for (size_t passes = 0; passes < 4 * html.size() + 100; ++passes) {
      const bool more = page->Update(100);
      const bool asked = answered < host_.requests.size();
      for (; answered < host_.requests.size(); ++answered) {
        page->OnResourceDone(host_.requests[answered].id, false);
      }
      if (!more && !asked) break;
    }
    return page;
  }

  std::string BuiltTree(const std::string& html, size_t slice, size_t* slices) {
    std::unique_ptr<Page> page = LoadInSlices(html, slice);
    *slices = page->BuildSlices();
    EXPECT_LE(page->LargestBuildSlice(), slice + kPastSlice);
    if (page->impl().document == nullptr || page->impl().document->root() == nullptr) return {};
    return TreeText(page->impl().document->root().get());
  }

  // A slice ends at the first node or character reference that reaches its end.
  static constexpr size_t kPastSlice = 256;
};

TEST_F(SlicesTest, APageBuiltInSlicesHasTheTreeOfOneBuiltWhole) {
  for (const char* html : kPages) {
    size_t wholeSlices = 0;
    const std::string whole = BuiltTree(html, kWhole, &wholeSlices);
    ASSERT_NE(whole, "");
    EXPECT_EQ(wholeSlices, 1u);
    for (size_t slice : {size_t{1}, size_t{7}, size_t{61}, size_t{509}}) {
      SCOPED_TRACE(slice);
      size_t slices = 0;
      EXPECT_EQ(BuiltTree(html, slice, &slices), whole);
      // Parsed a slice at a time, then made a slice at a time: more slices than the text holds.
      EXPECT_GE(slices, std::string(html).size() / (slice + kPastSlice));
      EXPECT_GT(slices, 1u);
    }
  }
}

// Python's documentation (the python3-doc package), where the machine has it.
TEST_F(SlicesTest, RealPagesBuiltInSlicesHaveTheTreeOfOneBuiltWhole) {
  const std::filesystem::path docs = "/usr/share/doc/python3/html";
  int compared = 0;
  for (const char* name : {"library/functions.html", "tutorial/introduction.html"}) {
    std::ifstream in(docs / name, std::ios::binary);
    if (!in) continue;
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(name);
    size_t wholeSlices = 0, slices = 0;
    const std::string whole = BuiltTree(html, kWhole, &wholeSlices);
    ASSERT_NE(whole, "");
    EXPECT_EQ(BuiltTree(html, 4093, &slices), whole);
    EXPECT_GT(slices, html.size() / 4093);
    ++compared;
  }
  if (compared == 0) GTEST_SKIP() << "python3-doc is not installed";
}

// The text of a page still loading keeps coming while its document is built: the build reads the
// text as it was when it began, and the document shown stays until the new one is made.
TEST_F(SlicesTest, TheDocumentShownStaysUntilTheNextIsMade) {
  auto page = std::make_unique<Page>(&host_, "http://pages.test/index.html", PageSettings());
  page->impl().sliceBytes = 1024;
  page->SetContentType("text/html", "");
  std::string first = "<body><p id=first>first part";
  while (first.size() < 20000) first += "<p>more of the first part</p>";
  page->AppendDocument(first.data(), first.size());
  page->FinishDocument();
  while (page->Update(100) && page->impl().document == nullptr) {
  }
  Page::Impl& impl = page->impl();
  ASSERT_NE(impl.document, nullptr);
  const litehtml::document* shown = impl.document.get();
  // A rebuild (another text size): the old document is shown until the last slice of the new one.
  PageSettings bigger;
  bigger.fontZoom = 150;
  page->SetSettings(bigger);
  int passesBuilding = 0;
  while (page->Update(100) && impl.document.get() == shown) {
    ASSERT_NE(impl.build, nullptr);
    EXPECT_GT(page->ContentHeight(), 0);
    ++passesBuilding;
  }
  EXPECT_GT(passesBuilding, 10);
  EXPECT_NE(impl.document.get(), shown);
  EXPECT_NE(impl.byId.find("first"), impl.byId.end());
}

}  // namespace
}  // namespace nfkit::page::testing
