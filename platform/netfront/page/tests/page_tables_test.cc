// Tables as the engine lays them out: cells of every kind of width (pixels, percentages, none),
// column spans, row spans, captions, vertical alignment, tables in floats and in each other's
// cells twenty deep. The boxes of every element and word are compared with the layout that the
// engine gave these pages before it kept its cell measurements (tests/fixtures/tables/*.boxes):
// measuring each cell once a width must not move a single box. How often the content of nested
// cells is laid out, and that what a layout kept is not taken for the next one's.
#include <gtest/gtest.h>
#include <litehtml.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/netfront/page/container.h"
#include "platform/netfront/page/default_style.h"
#include "platform/netfront/page/element_children.h"
#include "platform/netfront/page/image_store.h"
#include "platform/netfront/page/page_impl.h"
#include "platform/netfront/page/tests/page_image_files.h"
#include "platform/netfront/page/tests/page_test_support.h"

namespace nfkit::page::testing {
namespace {

// Twenty tables, each in a cell of the one before, of four kinds in turn: a bordered table of two
// cells, a table 90 % wide with a spanning head and a 40-pixel cell, a spaced table with a cell
// aligned to the bottom beside one 60 % wide, and a single column 300 pixels wide.
std::string NestedTables(int depth) {
  std::string html = "<html><body>";
  std::string tail;
  for (int i = 0; i < depth; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 4) {
      case 0:
        html += "<table border=1 cellpadding=3><tr><td>cell " + n + "</td><td>";
        break;
      case 1:
        html += "<table width='90%'><tr><td colspan=2>head " + n +
                "</td></tr><tr><td width=40>a b c</td><td>";
        break;
      case 2:
        html += "<table cellspacing=4><tr><td valign=bottom>low " + n + "</td><td width='60%'>";
        break;
      case 3:
        html += "<table style='width:300px'><tr><td>";
        break;
    }
    tail = "</td></tr></table>" + tail;
  }
  return html + "the deepest words of all" + tail + "</body></html>";
}

// Tables side by side with what decides their columns: widths in pixels and percentages, spans
// over columns and rows, a caption, cells aligned in the middle and at the bottom, words too long
// for their cell, a table in a float and one in an inline block, a table of fixed width holding
// one of half its width.
const char kTablesOfEveryWidth[] = R"(<html><body>
<table width="100%" border=1>
 <tr><td width="30%">a thirty per cent cell</td><td>words of a cell of no width</td><td width=120>one hundred and twenty</td></tr>
 <tr><td colspan=2>a cell over two columns with enough words to wrap over more than one line</td><td>d</td></tr>
 <tr><td rowspan=2 valign=middle>over two rows</td><td valign=bottom>bottom</td><td>e<br>f<br>g</td></tr>
 <tr><td colspan=2>the last row</td></tr>
</table>
<table border=1 cellpadding=4 cellspacing=0 style="border-collapse:collapse">
 <caption>A caption above the table</caption>
 <tr><th>head</th><th>another head</th></tr>
 <tr><td>Pneumonoultramicroscopicsilicovolcanoconiosis</td><td style="white-space:nowrap">no wrap at all in this cell</td></tr>
</table>
<div style="float:left; width:200px"><table width="100%"><tr><td>in</td><td>a float</td></tr></table></div>
<span style="display:inline-block"><table><tr><td>in an inline block</td></tr></table></span>
<table style="width:400px" border=1><tr><td>
 <table width="50%" border=1><tr><td>half</td><td>of four hundred</td></tr></table>
</td><td width="25%">a quarter</td></tr></table>
<table><tr><td style="width:50px; padding:5%">padded by a share</td><td style="min-width:150px">at least</td></tr></table>
</body></html>)";

// The page's container, with <probe> elements of its own that count their layouts.
class ProbingContainer : public PageContainer {
 public:
  struct Host : ContainerHost {
    std::string base = "http://pages.test/";
    const std::string& DocumentBase() const override { return base; }
    bool StyleSheet(const std::string&, int, std::string*) override { return false; }
    TWWWImage* RequestImage(const std::string&) override { return nullptr; }
    void DocumentTitle(const std::string&) override {}
    void DocumentBaseHref(const std::string&) override {}
    std::string Substitute(uint32_t) override { return {}; }
    void ElementsMade(litehtml::element*) override {}
  };

  ProbingContainer() : PageContainer(&host_, &images_) { SetViewport(600, 800, TPREF_MEDIA_SCREEN); }

  std::shared_ptr<litehtml::element> create_element(
      const litehtml::tchar_t* tag, const litehtml::string_map& attributes,
      const std::shared_ptr<litehtml::document>& doc) override {
    if (tag != nullptr && std::string(tag) == "probe") return std::make_shared<Probe>(doc, &layouts);
    return PageContainer::create_element(tag, attributes, doc);
  }

  int layouts = 0;

 private:
  class Probe : public litehtml::html_tag {
   public:
    Probe(const std::shared_ptr<litehtml::document>& doc, int* layouts)
        : html_tag(doc), layouts_(layouts) {}
    int render(int x, int y, int max_width, bool second_pass) override {
      ++*layouts_;
      return html_tag::render(x, y, max_width, second_pass);
    }

   private:
    int* layouts_;
  };

  Host host_;
  ImageStore images_;
};

class TablesTest : public PageTest {
 protected:
  // One line for every element and word in document order: its tag (none for words) and the box
  // it was placed in.
  static std::string Boxes(Page* page) {
    std::ostringstream out;
    std::vector<litehtml::element*> walk{page->impl().document->root().get()};
    while (!walk.empty()) {
      litehtml::element* el = walk.back();
      walk.pop_back();
      const litehtml::position box = el->get_placement();
      out << el->get_tagName() << ' ' << box.x << ' ' << box.y << ' ' << box.width << ' '
          << box.height << '\n';
      PushChildren(&walk, el);
    }
    return out.str();
  }

  static std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(NETFRONT_PAGE_FIXTURES) + "/tables/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  void ExpectBoxes(const std::string& html, const std::string& fixture) {
    auto page = Load(html);
    const std::string expected = Fixture(fixture);
    ASSERT_FALSE(expected.empty()) << fixture;
    EXPECT_EQ(Boxes(page.get()), expected) << fixture;
  }
};

TEST_F(TablesTest, TablesTwentyDeepKeepTheirBoxes) {
  ExpectBoxes(NestedTables(20), "nested20.boxes");
}

TEST_F(TablesTest, TablesOfEveryWidthKeepTheirBoxes) {
  ExpectBoxes(kTablesOfEveryWidth, "widths.boxes");
}

TEST_F(TablesTest, TheContentOfNestedCellsIsLaidOutAFewTimesAWidthNotOnceAPassOfEachTable) {
  // Each table lays its cells out for their least width, their most, and at the width they get,
  // and does so in each of these passes of the table around it: up to 3^depth layouts of the
  // deepest cell, unless what a cell gave at a width is kept for the layout.
  litehtml::context context;
  context.load_master_stylesheet(kDefaultStyleSheet);
  for (int depth : {4, 8, 12}) {
    std::string html = "<html><body>";
    for (int i = 0; i < depth; ++i) html += "<table border=1><tr><td>a<td>";
    html += "<probe style='display:block'>deepest</probe>";
    for (int i = 0; i < depth; ++i) html += "</table>";
    ProbingContainer container;
    litehtml::document::ptr document =
        litehtml::document::createFromUTF8(html.c_str(), &container, &context);
    document->render(600);
    // about once for each width the tables above try on it
    EXPECT_LE(container.layouts, 8 * depth) << depth << " deep";
  }
}

TEST_F(TablesTest, WhatACellGaveInOneLayoutIsNotTakenForTheNext) {
  // An image whose size comes after the first layout widens the cells around it at the next one.
  const std::string tables = "<table><tr><td>a<td><table border=1><tr><td>b<td><table><tr><td>";
  auto page = Load("<html><body>" + tables + "<img id=image src=late.png></table></table></table>"
                   "</body></html>");
  const std::string file = Png(200, 20, GreyPixels(200, 20, [](int, int) { return 128; }));
  const RecordingHost::Request* request = host_.Find("http://pages.test/late.png");
  ASSERT_NE(request, nullptr);
  page->OnResourceData(request->id, file.data(), file.size());
  page->OnResourceDone(request->id, true);
  Settle(page.get());
  // As if the page had given the image's size itself.
  auto sized = Load("<html><body>" + tables +
                    "<img id=image src=sized.png width=200 height=20></table></table></table>"
                    "</body></html>");
  EXPECT_GE(page->impl().byId.at("image")->get_placement().width, 200);
  EXPECT_EQ(Boxes(page.get()), Boxes(sized.get()));
}

}  // namespace
}  // namespace nfkit::page::testing
