/*
 * Checks the screen font peers against the fake screen. Graphics start-up reads the case's own
 * configuration lines ahead of the font lines and builds font tables for a size range.
 * waveFindFontPeer then maps a size, slant and weight to a handle, which the metrics and width
 * calls use. SetUp gives each case a fresh fake screen with zeroed call counts. TearDown finalizes
 * graphics and restores the two global size limits, which start-up and several cases change. A
 * chosen font is judged by its width on a sample, compared with a font made directly from the
 * expected file and size.
 */
#include "browser/port/font_peers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/port/grey_dither.h"
#include "platform/netfront/include/port/nf_viewport.h"
#include "platform/netfront/testing/port_test_config.h"
#include "platform/netfront/testing/port_test_fonts.h"
#include "platform/screenawt/screenawt_testing.h"

namespace {

using namespace port_testing;
namespace sa = screenawt::testing;

// Mixed letters and spaces as 16-bit units, so that widths differ between files and between
// neighbouring sizes.
const std::vector<uint16_t> kSample = {'W', 'i', 'd', 't', 'h', ' ', 'o', 'f', ' ', 'm', 'e'};

// Handles from waveFindFontPeer are passed straight in as ScreenFont values.
int32_t WidthOf(ScreenFont font) {
  return StringWidth(font, kSample.data(), static_cast<int32_t>(kSample.size()));
}

// The width a font of this file and size gives the sample text.
int32_t ExpectedWidth(const char* file, int32_t size) {
  ScreenFont font = CreateFont(file, size);
  int32_t width = WidthOf(font);
  // Destroying the reference keeps it out of the fake screen's live-font count.
  DestroyFont(font);
  return width;
}

TFontMetrics MetricsOf(int32_t font) {
  // Each field starts at -1, so a field the peer never writes stays visibly unset.
  TFontMetrics metrics{-1, -1, -1, -1, -1};
  waveGetFontInfoPeer(WAVE_DEVICE_SCREEN, font, &metrics);
  return metrics;
}

class FontPeersTest : public ::testing::Test {
 protected:
  void SetUp() override { sa::Reset(64, 64, 4); }
  void TearDown() override {
    waveGraphicsFinalizePeer(WAVE_DEVICE_SCREEN);
    // Start-up raises gMaxFontSize to 300, so both limits must be restored or the next case
    // inherits them.
    gMinFontSize = 8;
    gMaxFontSize = 48;
  }

  // Graphics start-up as NetFront runs it, then the browser start-up's own range (maxfont 48).
  void StartGraphics(std::initializer_list<std::string> extra_lines = {}) {
    // The first occurrence of a key wins, so the case's own lines go first.
    std::vector<std::string> lines(extra_lines);
    lines.push_back(FontLines());
    UseConfig(lines);
    ASSERT_EQ(waveGraphicsInitializePeer(WAVE_DEVICE_SCREEN), 1);
  }

  static int32_t Find(int32_t size, int32_t slant = 0, int32_t weight = 0) {
    TFontRequest request{size, slant, weight};
    // The second argument is left null; a result of 0 means no font was found.
    return waveFindFontPeer(WAVE_DEVICE_SCREEN, nullptr, &request);
  }
};

// Start-up builds tables up to 300 even though the browser's range stops at 48, so a request for
// 1000 comes back as 300. Once gMaxFontSize is 48, requests clamp to the current limits: 72 gives
// 48, while 4 and -3 give the minimum of 8.
TEST_F(FontPeersTest, TablesCoverTheStartUpRangeAndRequestsClampToTheLaterOne) {
  StartGraphics();
  EXPECT_EQ(gMinFontSize, 8);
  EXPECT_EQ(gMaxFontSize, 300);
  EXPECT_EQ(MetricsOf(Find(300)).size, 300);
  EXPECT_EQ(MetricsOf(Find(1000)).size, 300);

  gMaxFontSize = 48;  // the browser start-up's setting without a maxfont key
  struct Case { int32_t requested, size; } cases[] = {{72, 48}, {48, 48}, {13, 13}, {8, 8}, {4, 8}, {-3, 8}};
  for (const Case& c : cases) {
    int32_t font = Find(c.requested);
    ASSERT_NE(font, 0) << c.requested;
    EXPECT_EQ(MetricsOf(font).size, c.size) << c.requested;
    // The width check shows that the clamped size is the font actually used, not only the size
    // reported.
    EXPECT_EQ(WidthOf(font), ExpectedWidth(kNormalFont, c.size)) << c.requested;
  }
}

TEST_F(FontPeersTest, EachSizeAndStyleIsMadeOnce) {
  StartGraphics();
  // Start-up creates fonts of its own, so counting starts after it; repeating bold 12 must add
  // exactly one creation and return the same handle.
  int64_t made = sa::CallCount("CreateFont");
  int32_t font = Find(12, 0, WAVE_WEIGHT_BOLD);
  ASSERT_NE(font, 0);
  EXPECT_EQ(Find(12, 0, WAVE_WEIGHT_BOLD), font);
  EXPECT_EQ(sa::CallCount("CreateFont"), made + 1);
  EXPECT_NE(Find(12), font);
  EXPECT_NE(Find(13, 0, WAVE_WEIGHT_BOLD), font);
}

TEST_F(FontPeersTest, SlantAndWeightChooseTheFile) {
  StartGraphics();
  struct Case { int32_t slant, weight; const char* file; } cases[] = {
      {WAVE_SLANT_ITALIC, WAVE_WEIGHT_BOLD, kItalicBoldFont},
      {WAVE_SLANT_ITALIC, 0, kItalicFont},
      {0, WAVE_WEIGHT_BOLD, kBoldFont},
      {0, 0, kNormalFont},
      {2, 5, kNormalFont},
  };
  // A slant and weight other than the italic and bold constants, such as 2 and 5, fall back to the
  // normal file.
  for (const Case& c : cases) {
    EXPECT_EQ(WidthOf(Find(20, c.slant, c.weight)), ExpectedWidth(c.file, 20)) << c.slant << "/" << c.weight;
  }
  // The four files really do differ on the sample.
  EXPECT_NE(ExpectedWidth(kNormalFont, 20), ExpectedWidth(kBoldFont, 20));
  EXPECT_NE(ExpectedWidth(kItalicFont, 20), ExpectedWidth(kItalicBoldFont, 20));
  EXPECT_NE(ExpectedWidth(kNormalFont, 20), ExpectedWidth(kItalicFont, 20));
}

TEST_F(FontPeersTest, DefaultFontIsTheSmallestNormalFont) {
  // With minfont=10 the default handle 0 is the normal file at size 10; its height is the ascent
  // plus descent of that font made directly.
  StartGraphics({"minfont=10"});
  TFontMetrics metrics = MetricsOf(0);
  ScreenFontInfo info{};
  ScreenFont reference = CreateFont(kNormalFont, 10);
  ASSERT_EQ(GetFontInfo(reference, &info), 0);
  EXPECT_EQ(metrics.ascent, info.ascent);
  EXPECT_EQ(metrics.descent, info.descent);
  EXPECT_EQ(metrics.height, info.ascent + info.descent);
  EXPECT_EQ(metrics.screen, 1);
  EXPECT_EQ(metrics.size, 10);
  EXPECT_EQ(WidthOf(netfront_port::LibraryFont(0)), WidthOf(reference));
}

// Only the value 1 releases the fonts; with 2 or 0, three stay live on the fake screen. Either
// way, finalizing frees the size tables, so a later search finds nothing.
TEST_F(FontPeersTest, DestroyFontsSettingDecidesWhetherFontsAreReleased) {
  struct Case { const char* setting; int32_t left; } cases[] = {
      {"finalize.destroyfonts=1", 0}, {"finalize.destroyfonts=2", 3}, {"finalize.destroyfonts=0", 3}};
  for (const Case& c : cases) {
    // Each case starts from a fresh fake screen, so the live count covers only its own fonts.
    sa::Reset(64, 64, 4);
    StartGraphics({c.setting});
    ASSERT_NE(Find(14), 0);
    ASSERT_NE(Find(14, 0, WAVE_WEIGHT_BOLD), 0);
    waveGraphicsFinalizePeer(WAVE_DEVICE_SCREEN);
    EXPECT_EQ(sa::LiveFonts(), c.left) << c.setting;
    EXPECT_EQ(Find(14), 0) << "the tables are freed: " << c.setting;
  }
}

TEST_F(FontPeersTest, MissingFontFileGivesTheLibrarysHandleOnce) {
  // A missing normal file makes size 16 return 0, and the failure is remembered: the second search
  // attempts no new creation. The bold file is unaffected.
  StartGraphics({"normalfont=/nonexistent/font.otf"});
  int64_t made = sa::CallCount("CreateFont");
  EXPECT_EQ(Find(16), 0);
  EXPECT_EQ(Find(16), 0);
  EXPECT_EQ(sa::CallCount("CreateFont"), made + 1);
  EXPECT_NE(Find(16, 0, WAVE_WEIGHT_BOLD), 0);
}

TEST_F(FontPeersTest, EmptyRangeFindsNothing) {
  // With minfont above maxfont the tables are empty. Raising gMaxFontSize back to 48 afterwards
  // still finds nothing.
  StartGraphics({"minfont=20", "maxfont=10"});
  gMaxFontSize = 48;
  EXPECT_EQ(Find(12), 0);
  EXPECT_EQ(Find(30, WAVE_SLANT_ITALIC, WAVE_WEIGHT_BOLD), 0);
}

// Worked cases: at 2 bits grey 100 maps to 85, and at 4 bits to 102. With type 0, grey 9 maps to
// 0, where type 1 gives 17. Graphics is finalized in each case because each case starts it again.
TEST_F(FontPeersTest, StartUpReadsTheDitherSettings) {
  struct Case { const char* depth; const char* type; int32_t value, level; } cases[] = {
      {"grayscale_bit_depth=2", "quantization_type=1", 100, 85},
      {"grayscale_bit_depth=4", "quantization_type=1", 100, 102},
      {"grayscale_bit_depth=4", "quantization_type=1", 9, 17},
      {"grayscale_bit_depth=4", "quantization_type=0", 9, 0},
  };
  for (const Case& c : cases) {
    StartGraphics({c.depth, c.type});
    EXPECT_EQ(QuantizeGray(c.value), c.level) << c.depth << " " << c.type << " " << c.value;
    waveGraphicsFinalizePeer(WAVE_DEVICE_SCREEN);
  }
}

TEST_F(FontPeersTest, OtherScreensGetNothing) {
  UseConfig({FontLines()});
  // A device other than the screen is refused before any font is created.
  EXPECT_EQ(waveGraphicsInitializePeer(2), 0);
  EXPECT_EQ(sa::CallCount("CreateFont"), 0);
  StartGraphics();
  TFontRequest request{12, 0, 0};
  EXPECT_EQ(waveFindFontPeer(0, nullptr, &request), 0);
  TFontMetrics metrics{-1, -1, -1, -1, -1};
  waveGetFontInfoPeer(2, 0, &metrics);
  EXPECT_EQ(metrics.ascent, -1);
  EXPECT_EQ(waveGetTextWidthPeer(2, "abc", 3, 0), 0);
  // Finalizing device 2 leaves the screen's tables intact, as the last search shows.
  waveGraphicsFinalizePeer(2);
  EXPECT_NE(Find(12), 0);
}

// Text arrives as UTF-8 bytes. E-acute measures as U+00E9, and a four-byte character makes the
// whole width 0. A trailing incomplete sequence is dropped, leaving only "ab" measured. 5000 bytes
// are measured as the first 4096.
TEST_F(FontPeersTest, TextWidthMeasuresTheDecodedText) {
  StartGraphics();
  ScreenFont font = Find(20);
  const uint16_t e_acute = 0xE9, a = 'a', ab[] = {'a', 'b'};
  struct Case { const char* name; std::string bytes; int32_t width; } cases[] = {
      {"two-byte character", "\xC3\xA9", StringWidth(font, &e_acute, 1)},
      {"four-byte character", "ab\xF0\x9F\x98\x80", 0},
      {"incomplete last character", "ab\xC3", StringWidth(font, ab, 2)},
      {"cut at 4096 bytes", std::string(5000, 'a'), 4096 * StringWidth(font, &a, 1)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(waveGetTextWidthPeer(1, c.bytes.data(), static_cast<int32_t>(c.bytes.size()), font), c.width)
        << c.name;
  }
  // A length of zero or below measures nothing.
  EXPECT_EQ(waveGetTextWidthPeer(1, "abc", 0, font), 0);
  EXPECT_EQ(waveGetTextWidthPeer(1, "abc", -1, font), 0);
  // Font handle 0 measures with the library's default font.
  EXPECT_EQ(waveGetTextWidthPeer(1, "ab", 2, 0), StringWidth(netfront_port::LibraryFont(0), ab, 2));
}

}  // namespace
