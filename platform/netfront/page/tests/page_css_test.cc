// Style sheets as the device reads them: the media queries it answers as the screen it is, font
// weights.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/netfront/page/container.h"
#include "platform/netfront/page/default_style.h"
#include "platform/netfront/page/image_store.h"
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

// A container that notes the weight of each font the layout engine asks for.
class WeightRecorder : public PageContainer {
 public:
  struct NoHost : ContainerHost {
    const std::string& DocumentBase() const override { return base; }
    bool StyleSheet(const std::string&, std::string*) override { return false; }
    TWWWImage* RequestImage(const std::string&) override { return nullptr; }
    void DocumentTitle(const std::string&) override {}
    void DocumentBaseHref(const std::string&) override {}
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
