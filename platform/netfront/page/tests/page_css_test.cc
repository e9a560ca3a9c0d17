// Style sheets as the device reads them: the media queries it answers as the screen it is, font
// weights, displays the layout engine cannot lay out, overflow along one axis, line heights of
// text drawn at another size than the style sheets give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/netfront/page/container.h"
#include "platform/netfront/page/default_style.h"
#include "platform/netfront/page/image_store.h"
#include "platform/netfront/page/page_impl.h"
#include "platform/netfront/page/tests/page_test_support.h"

namespace nfkit::page::testing {
namespace {

class CssTest : public PageTest {
 protected:
  // The dark pixels of a 20-pixel band at the top of the page that the rules under `query` paint
  // black: the band's whole area when they apply, none when they do not.
  int64_t BandUnder(const std::string& query, const PageSettings& settings = PageSettings()) {
    auto page = Load("<style>@media " + query + " { #band { background: #000 } }</style>"
                     "<body style='margin:0'><div id=band style='height:20px'></div></body>",
                     settings);
    PaintScreen(page.get());
    return DarkPixels({0, 0, kWidth, 20});
  }

  static constexpr int64_t kBand = int64_t{kWidth} * 20;

  static litehtml::style_display DisplayOf(Page* page, const char* id) {
    auto found = page->impl().byId.find(id);
    return found != page->impl().byId.end() ? found->second->get_display()
                                            : litehtml::display_none;
  }
};

TEST_F(CssTest, MediaQueriesAreAnsweredAsTheDevicesScreen) {
  const struct {
    const char* query;
    bool applies;
  } kCases[] = {
      // A light screen, whatever the page prefers.
      {"(prefers-color-scheme: light)", true},
      {"screen and (prefers-color-scheme: dark)", false},
      {"(prefers-color-scheme)", true},
      {"not screen and (prefers-color-scheme: dark)", true},
      // No mouse: nothing hovers, the pointer is coarse.
      {"(hover: hover)", false},
      {"(hover: none)", true},
      {"(hover)", false},
      {"(any-hover: hover)", false},
      {"(pointer: coarse)", true},
      {"(pointer: fine)", false},
      {"(any-pointer: coarse)", true},
      {"(pointer)", true},
      // Greys of the frame buffer's depth, no colour.
      {"(color)", false},
      {"(min-color: 1)", false},
      {"(monochrome)", true},
      {"(monochrome: 8)", true},
      {"(min-monochrome: 2)", true},
      {"(max-monochrome: 4)", false},
      // The size of the screen the page is shown on.
      {"(width: 600px)", true},
      {"(min-width: 601px)", false},
      {"(max-width: 600px) and (min-height: 800px)", true},
      {"(max-device-width: 599px)", false},
      {"(orientation: portrait)", true},
      // A screen, never paper: "and" keeps the media type it follows.
      {"screen", true},
      {"print", false},
      {"print and (min-width: 0)", false},
      {"only screen and (min-width: 0)", true},
      {"not print", true},
      {"print, (prefers-color-scheme: light)", true},
      // What the engine does not know is false, also under "not".
      {"(prefers-reduced-motion: reduce)", false},
      {"not all and (prefers-reduced-motion: reduce)", false},
      {"(prefers-color-scheme: sepia)", false},
      {"(hover: maybe)", false},
      {"screen and (width >= 100px)", false},
      {"tv", false},
      {"paper", false},
      {"()", false},
      {"(", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(BandUnder(c.query), c.applies ? kBand : 0);
  }

  // A style sheet's own media list is read the same way.
  auto page = Load("<style media='(prefers-color-scheme: dark)'>body { background: #000 }</style>"
                   "<style media='(pointer: coarse)'>#band { background: #000 }</style>"
                   "<style media='('>body { background: #000 }</style>"
                   "<body style='margin:0'><div id=band style='height:20px'></div></body>");
  PaintScreen(page.get());
  EXPECT_EQ(DarkPixels({0, 0, kWidth, 20}), kBand);
  EXPECT_EQ(DarkPixels({0, 20, kWidth, kHeight - 20}), 0);
}

TEST_F(CssTest, MediaFeaturesFollowTheFrameBufferAndTheBrowsersMedia) {
  // A screen of 4 bits a pixel.
  waveGraphicsFinalizePeer(WAVE_DEVICE_SCREEN);
  ASSERT_TRUE(StartGraphics(kWidth, kHeight, 4));
  EXPECT_EQ(BandUnder("(monochrome: 4)"), kBand);
  EXPECT_EQ(BandUnder("(min-monochrome: 8)"), 0);

  // A browser set to print media (netfront.ini's default_media) reads the print rules.
  PageSettings print;
  print.media = TPREF_MEDIA_PRINT;
  EXPECT_EQ(BandUnder("print", print), kBand);
  EXPECT_EQ(BandUnder("screen", print), 0);
}

TEST_F(CssTest, ADisplayTheEngineCannotLayOutLeavesTheOneTheElementHadBefore) {
  // A top bar as documentation pages make it, then the heading below it.
  for (const char* display : {"grid", "inline-grid", "-webkit-box",
                              "flow-root", "contents", "inline-text", "grid !important"}) {
    SCOPED_TRACE(display);
    auto page = Load(std::string("<body style='margin:0'>"
                                 "<div id=bar style='padding:10px 0;border:2px solid #000;display:") +
                     display + "'><div id=a>First item</div><span id=b>Second item</span></div>"
                               "<h1 id=h style='margin:0'>Heading</h1></body>");
    const TRect bar = Box(page.get(), "bar"), a = Box(page.get(), "a"), b = Box(page.get(), "b"),
                heading = Box(page.get(), "h");
    EXPECT_EQ(DisplayOf(page.get(), "bar"), litehtml::display_block);
    // A block as wide as the page, its border and padding around its items.
    EXPECT_EQ(bar.x, 0);
    EXPECT_EQ(bar.width, kWidth);
    EXPECT_EQ(a.y, bar.y + 12);
    EXPECT_GT(a.height, 0);
    // The items one below the other, as blocks and lines follow one another.
    EXPECT_EQ(b.x, a.x);
    EXPECT_GE(b.y, a.y + a.height);
    EXPECT_EQ(bar.y + bar.height, b.y + b.height + 12);
    // The heading below the bar, not under it.
    EXPECT_GE(heading.y, bar.y + bar.height);
  }

  // The cascade's earlier value holds, from a style sheet or the element's own style; without
  // one, the element's default.
  auto page = Load(
      "<style>span.menu { display: block } span.menu { display: grid }</style>"
      "<body style='margin:0'><span class=menu id=sheet>menu</span>"
      "<span id=own style='display:table-cell;display:grid'>cell</span>"
      "<span id=plain style='display:inline-grid'>words</span>"
      "<li id=item style='display:inline-grid'>item</li></body>");
  EXPECT_EQ(DisplayOf(page.get(), "sheet"), litehtml::display_block);
  EXPECT_EQ(Box(page.get(), "sheet").width, kWidth);
  EXPECT_EQ(DisplayOf(page.get(), "own"), litehtml::display_table_cell);
  EXPECT_EQ(DisplayOf(page.get(), "plain"), litehtml::display_inline);
  EXPECT_LT(Box(page.get(), "plain").width, kWidth / 2);
  EXPECT_EQ(DisplayOf(page.get(), "item"), litehtml::display_list_item);
}

TEST_F(CssTest, OverflowAlongEitherAxisClipsAsOverflowDoesAndTheStricterWins) {
  const struct {
    const char* style;
    bool clips;
  } kCases[] = {
      {"", false},
      {"overflow:hidden", true},
      {"overflow-x:hidden", true},
      {"overflow-y:hidden", true},
      {"overflow-x:hidden;overflow-y:visible", true},
      {"overflow-y:auto", true},
      {"overflow-x:scroll", true},
      {"overflow:hidden;overflow-x:visible", true},
      {"overflow:visible;overflow-x:visible;overflow-y:visible", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.style);
    // A box 100 wide holding a black band 900 wide.
    auto page = Load(std::string("<body style='margin:0'><div style='width:100px;height:40px;") +
                     c.style + "'><div style='width:900px;height:20px;background:#000'></div>"
                               "</div></body>");
    PaintScreen(page.get());
    EXPECT_EQ(DarkPixels({0, 0, 100, 20}), 100 * 20);
    EXPECT_EQ(DarkPixels({100, 0, kWidth - 100, 20}), c.clips ? 0 : (kWidth - 100) * 20);
    // What is clipped away does not widen the page either.
    EXPECT_EQ(page->ContentWidth(), c.clips ? kWidth : 900);
  }
}

// A positioned box's percentage width is a share of its containing block (the window for a fixed
// box, the padding box of the positioned ancestor for an absolute one), and with
// box-sizing:border-box its padding lies within that share. Its children are laid out in its
// content box. (The engine once took the share of the box's own outer width, so that a bar of
// width:100% and padding ran past the screen's edge by its padding.)
TEST_F(CssTest, APositionedBoxOfAPercentageWidthTakesThatShareOfItsContainingBlock) {
  const struct {
    const char* style;
    int32_t x, width;  // its border box
  } kCases[] = {
      {"position:fixed;left:0;top:0;width:100%;box-sizing:border-box", 0, kWidth},
      {"position:fixed;left:0;top:0;width:50%;box-sizing:border-box", 0, kWidth / 2},
      {"position:fixed;left:0;top:0;width:50%", 0, kWidth / 2 + 50},
      {"position:absolute;left:0;top:0;width:100%;box-sizing:border-box", 100, 400},
      {"position:absolute;left:0;top:0;width:25%;box-sizing:border-box", 100, 100},
      {"position:absolute;left:0;top:0;width:25%", 100, 150},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.style);
    // An absolute box in a positioned block 400 wide at x 100; a fixed one in the window.
    const bool fixed = std::string(c.style).find("fixed") != std::string::npos;
    const std::string markup = std::string("<div id=bar style='padding:0 30px 0 20px;height:20px;") +
                            c.style + "'><div id=inside style='height:10px'></div></div>";
    auto page = Load(fixed ? "<body style='margin:0'>" + markup + "</body>"
                           : "<body style='margin:0'><div style='position:relative;"
                             "margin-left:100px;width:400px;height:50px'>" + markup + "</div></body>");
    const TRect bar = Box(page.get(), "bar"), inside = Box(page.get(), "inside");
    EXPECT_EQ(bar.x, c.x);
    EXPECT_EQ(bar.width, c.width);
    EXPECT_EQ(inside.x, bar.x + 20);
    EXPECT_EQ(inside.width, bar.width - 50);
  }
}

TEST_F(CssTest, LinesAreSpacedByTheSizeTheirGlyphsAreDrawnAt) {
  // The kit draws text at nine sizes times the zoom: 12 pixels at the smallest (14 high).
  const struct {
    const char* what;
    const char* style;
    int32_t zoom;
    int32_t spacing;
  } kCases[] = {
      {"a number, below the smallest size", "font-size:6px;line-height:1.5", 100, 18},
      {"a percentage", "font-size:6px;line-height:150%", 100, 18},
      {"em", "font-size:6px;line-height:1.5em", 100, 18},
      {"pixels", "font-size:6px;line-height:9px", 100, 18},
      {"a size of the kit's own", "font-size:12px;line-height:1.5", 100, 18},
      {"snapped down", "font-size:20px;line-height:1.5", 100, 27},  // drawn at 18
      {"zoomed", "font-size:16px;line-height:1.5", 200, 48},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    PageSettings settings;
    settings.fontZoom = c.zoom;
    auto page = Load(std::string("<body style='margin:0'><div style='width:90px;") + c.style +
                         "'>one two three four five six seven</div></body>",
                     settings);
    const std::vector<ParagraphLines>& paragraphs = page->impl().container.paragraphs();
    ASSERT_EQ(paragraphs.size(), 1u);
    const std::vector<ParagraphLines::Line>& lines = paragraphs[0].lines;
    ASSERT_GE(lines.size(), 3u);
    for (size_t i = 1; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].offset - lines[i - 1].offset, c.spacing) << "line " << i;
      EXPECT_GE(lines[i].offset, lines[i - 1].offset + lines[i - 1].height) << "line " << i;
    }
  }

  // Unclosed code elements, each 96.5 % of the one around it (a pixel less each, as sizes are
  // whole pixels): a paragraph inside ten of them is set at 6 pixels and drawn at 12, its lines
  // 1.3 times 12 apart; inside twenty, at 0 pixels, drawn at the normal 16, 1.3 times 16 apart.
  for (const auto& [depth, spacing] : {std::pair{10, 15}, {20, 20}}) {
    SCOPED_TRACE(depth);
    std::string html = "<style>code { font-size: 96.5% } p { line-height: 1.3; width: 90px }</style>"
                       "<body style='margin:0'>";
    for (int i = 0; i < depth; ++i) html += "<code>";
    html += "<p>one two three four five six seven</p>";
    auto page = Load(html);
    const std::vector<ParagraphLines>& paragraphs = page->impl().container.paragraphs();
    ASSERT_FALSE(paragraphs.empty());
    const std::vector<ParagraphLines::Line>& lines = paragraphs.back().lines;
    ASSERT_GE(lines.size(), 3u);
    for (size_t i = 1; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].offset - lines[i - 1].offset, spacing) << "line " << i;
      EXPECT_GE(lines[i].offset, lines[i - 1].offset + lines[i - 1].height) << "line " << i;
    }
  }
}

// A container that notes the weight of each font the layout engine asks for.
class WeightRecorder : public PageContainer {
 public:
  struct NoHost : ContainerHost {
    const std::string& DocumentBase() const override { return base; }
    bool StyleSheet(const std::string&, int, std::string*) override { return false; }
    TWWWImage* RequestImage(const std::string&) override { return nullptr; }
    void DocumentTitle(const std::string&) override {}
    void DocumentBaseHref(const std::string&) override {}
    void ElementsMade(litehtml::element*) override {}
    std::string Substitute(uint32_t) override { return {}; }
    std::string base = "http://pages.test/";
  };

  WeightRecorder() : PageContainer(&host_, &images_) {}

  litehtml::uint_ptr create_font(const litehtml::tchar_t* face, int size, int weight,
                                 litehtml::font_style italic, unsigned int decoration,
                                 litehtml::font_metrics* fm) override {
    weights.push_back(weight);
    return PageContainer::create_font(face, size, weight, italic, decoration, fm);
  }

  std::vector<int> weights;

 private:
  NoHost host_;
  ImageStore images_;
};

TEST_F(CssTest, FontWeightsReachTheContainerAsGivenAndFromSixHundredDrawBold) {
  litehtml::context context;
  context.load_master_stylesheet(kDefaultStyleSheet);
  auto linkWidth = [this](const std::string& weight) {
    auto page = Load("<a href=x style='font-weight:" + weight + "'>Weighty words</a>");
    EXPECT_EQ(page->Targets().size(), 1u);
    return page->Targets().empty() ? 0 : page->Targets()[0].rect.width;
  };
  const int32_t normal = linkWidth("normal");
  const int32_t bold = linkWidth("bold");
  ASSERT_GT(bold, normal);

  const struct {
    const char* weight;
    int asked;
  } kCases[] = {
      {"100", 100}, {"200", 200}, {"300", 300}, {"400", 400}, {"500", 500},   {"600", 600},
      {"700", 700}, {"800", 800}, {"900", 900}, {"normal", 400}, {"bold", 700}, {"bolder", 600},
      {"lighter", 300},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.weight);
    WeightRecorder container;
    auto document = litehtml::document::createFromUTF8(
        ("<p style='font-weight:" + std::string(c.weight) + "'>text</p>").c_str(), &container,
        &context);
    ASSERT_FALSE(container.weights.empty());
    EXPECT_EQ(container.weights.back(), c.asked);  // the paragraph's font is asked for last
    EXPECT_EQ(linkWidth(c.weight), c.asked >= 600 ? bold : normal);
  }
}

}  // namespace
}  // namespace nfkit::page::testing
