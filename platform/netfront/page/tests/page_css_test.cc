// Style sheets as the device reads them: the media queries it answers as the screen it is.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace nfkit::page::testing
