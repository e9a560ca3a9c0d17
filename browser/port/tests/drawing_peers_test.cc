/*
 * Checks the wave drawing entry points against the screenawt test double, which keeps a grey value
 * for each pixel and counts or logs each library call. Each test works on a fixture screen: Start
 * resets a white 120 by 80 frame at 4 bits per pixel, writes the font, dither and grey-depth
 * settings, starts graphics, turns drawing on and stores the frame bounds. TearDown finalises
 * graphics and puts the globals back. ForgetFillMode runs before each start because the fill_rect
 * setting is read once and kept. Expected pixels come from the same references the port uses:
 * DitherPixel for colour images and RGBToGray for grey ones.
 */
#include "platform/netfront/include/port/wave_drawing_peers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "browser/port/drawing_peers_testing.h"
#include "browser/port/font_peers.h"
#include "browser/port/grey_dither.h"
#include "platform/netfront/include/port/nf_viewport.h"
#include "platform/netfront/testing/port_test_config.h"
#include "platform/netfront/testing/port_test_fonts.h"
#include "platform/screenawt/screenawt_testing.h"

namespace {

using namespace port_testing;
namespace sa = screenawt::testing;

constexpr int kWidth = 120;
constexpr int kHeight = 80;

// An image in the kit's layout: blue, green, red, and 255 in the fourth byte when transparent.
struct KitImage {
  // Pixels are stored row by row, four bytes each, so bytes.size() is width * height * 4.
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> bytes;

  // A linear congruential step per pixel; bits 16 to 23 of the seed become one grey, written to
  // blue, green and red. The fourth byte is 0, so every pixel is opaque, and the same seed always
  // gives the same image.
  static KitImage Noise(int32_t width, int32_t height, uint32_t seed) {
    KitImage image{width, height, {}};
    for (int32_t i = 0; i < width * height; ++i) {
      seed = seed * 1103515245u + 12345u;
      uint8_t grey = static_cast<uint8_t>(seed >> 16);
      image.bytes.insert(image.bytes.end(), {grey, grey, grey, 0});
    }
    return image;
  }
  // Offset is (y * width + x) * 4, taken in size_t. For (3, 4) in a 16-wide image that is (64 + 3)
  // * 4 = 268. There is no bounds check.
  uint8_t* At(int32_t x, int32_t y) { return &bytes[(static_cast<size_t>(y) * width + x) * 4]; }
};

// The levels that dithering the whole image in raster order gives.
std::vector<uint8_t> DitheredLevels(KitImage& image) {
  // DitherReset first, so the levels match a fresh pass over the image from its first pixel.
  std::vector<uint8_t> levels;
  DitherReset();
  for (int32_t y = 0; y < image.height; ++y) {
    for (int32_t x = 0; x < image.width; ++x) {
      const uint8_t* p = image.At(x, y);
      // The three bytes are packed as 0xRRGGBB, red from the third byte and blue from the first.
      levels.push_back(static_cast<uint8_t>(DitherPixel(x, y, (p[2] << 16) | (p[1] << 8) | p[0])));
    }
  }
  return levels;
}

class DrawingPeersTest : public ::testing::Test {
 protected:
  void SetUp() override { Start({}); }
  // Graphics is finalised before the globals are reset. ForgetFillMode makes the next test read
  // fill_rect again instead of keeping this test's mode.
  void TearDown() override {
    waveGraphicsFinalizePeer(WAVE_DEVICE_SCREEN);
    netfront_port::testing::ForgetFillMode();
    gDrawEnable = 0;
    gBlackText = 0;
    gMinFontSize = 8;
    gMaxFontSize = 48;
    NF_StoreBounds(0, 0, 0, 0);
  }

  // A white screen, graphics started with these settings first, drawing on, the frame the screen.
  void Start(std::vector<std::string> lines) {
    // The third argument is the frame buffer's depth in bits, as the capabilities test shows.
    sa::Reset(kWidth, kHeight, 4);
    // The caller's lines come first and the defaults are appended after them.
    lines.push_back(FontLines());
    lines.push_back("dither_filter_type_algorithm=0");
    lines.push_back("grayscale_bit_depth=2");
    UseConfig(lines);
    // Cleared before initialising, so a fill_rect line in these settings is the one read.
    netfront_port::testing::ForgetFillMode();
    // Initialisation returns 1 on success; ASSERT stops the test when it doesn't.
    ASSERT_EQ(waveGraphicsInitializePeer(WAVE_DEVICE_SCREEN), 1);
    gMaxFontSize = 48;
    gDrawEnable = 1;
    gBlackText = 0;
    NF_StoreBounds(0, 0, kWidth, kHeight);
  }

  // Every pixel gets a value of its own, so that a copy from the wrong place shows.
  static void Pattern() {
    // The values run from 0 to 250, never 255. After Pattern the screen is never all white, and a
    // copy from a shifted place differs at most pixels.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) sa::SetPixel(x, y, static_cast<uint8_t>((x * 7 + y * 13) % 251));
  }
  static bool AllWhite() {
    for (uint8_t grey : sa::Pixels())
      if (grey != 255) return false;
    return true;
  }
  static int Darkest() {
    int darkest = 255;
    for (uint8_t grey : sa::Pixels()) darkest = std::min<int>(darkest, grey);
    return darkest;
  }
  // Pixels outside [x0, x1) x [y0, y1) that are not white.
  static int InkOutside(int x0, int y0, int x1, int y1) {
    int ink = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (x < x0 || x >= x1 || y < y0 || y >= y1) ink += sa::Pixel(x, y) != 255;
    return ink;
  }

  // Draws on screen 1 at x = 5. The length comes from strlen, so the terminator is not passed.
  static void Text(const char* text, uint32_t colour, TRect clip = {0, 0, kWidth, kHeight}, int32_t y = 10) {
    waveDrawTextPeer(1, 5, y, text, static_cast<int32_t>(strlen(text)), colour, 0, &clip);
  }
  static void Fill(TRect rect, uint32_t colour) { waveFillRectPeer(1, &rect, colour); }
  // A nonzero transparent makes pixels whose fourth byte is 255 leave the screen as it was.
  static void Blit(KitImage& image, int32_t sx, int32_t sy, TRect to, int32_t transparent = 0) {
    waveBitBltPeer(1, sx, sy, image.bytes.data(), transparent, image.width, image.height, &to);
  }
};

TEST_F(DrawingPeersTest, NothingIsDrawnWhileDrawingIsOffOrOnAnotherScreen) {
  Start({"fill_rect=0"});
  KitImage image = KitImage::Noise(4, 4, 1);
  TRect all{0, 0, kWidth, kHeight};
  TGraphicsCaps caps{};
  caps.width = -7;
  // With enable 0, the calls go to screen 1 with drawing off; with enable 1, they go to screen 2
  // with drawing on. Both must draw nothing and leave the capabilities at their -7 sentinel.
  for (int enable : {0, 1}) {
    gDrawEnable = enable;
    int32_t screen = enable ? 2 : 1;
    waveFillRectPeer(screen, &all, 0);
    waveDrawTextPeer(screen, 5, 5, "Hello", 5, 0, 0, &all);
    waveBitBltPeer(screen, 0, 0, image.bytes.data(), 0, 4, 4, &all);
    waveGetGraphicsCapsPeer(screen, &caps);
    EXPECT_TRUE(AllWhite()) << enable;
    EXPECT_EQ(caps.width, -7) << enable;
  }
  gDrawEnable = 0;
  Pattern();
  std::vector<uint8_t> before = sa::Pixels();
  // An area copy is skipped too while drawing is off: the patterned pixels are unchanged.
  waveCopyAreaPeer(1, &all, 5, 5);
  EXPECT_EQ(sa::Pixels(), before);

  // fill_rect was read by the first call, made while drawing was off.
  gDrawEnable = 1;
  Fill({0, 0, 2, 2}, 0);
  EXPECT_EQ(sa::CallCount("FillRect"), 0);
  // A 2 by 2 fill done pixel by pixel: four DrawPixel calls and no FillRect.
  EXPECT_EQ(sa::CallCount("DrawPixel"), 4);
}

TEST_F(DrawingPeersTest, TextGreys) {
  struct Case { int32_t black_text; uint32_t colour; int darkest; } cases[] = {
      {1, 0xFFFFFF, 0}, {0, 0xC0C0C0, 0xAA}, {0, 0x000000, 0}, {0, 0x606060, 0x55}, {0, 0xFFFFFF, 255}};
  for (const Case& c : cases) {
    // Each case starts on a white screen, so earlier text doesn't count toward the darkest pixel.
    Fill({0, 0, kWidth, kHeight}, 0xFFFFFF);
    gBlackText = c.black_text;
    Text("Hello", c.colour);
    EXPECT_EQ(Darkest(), c.darkest) << std::hex << c.colour;
  }
}

TEST_F(DrawingPeersTest, TextHangsFromItsTopAndStaysInItsClip) {
  // A clip 20 columns wide with y at 30. No ink may fall left of the clip, right of column 19 or
  // above row 30.
  Text("Hello", 0, {0, 0, 20, kHeight}, 30);
  EXPECT_EQ(InkOutside(0, 30, 20, kHeight), 0);
  TFontMetrics metrics{};
  waveGetFontInfoPeer(1, 0, &metrics);
  int top_row = kHeight;
  // The loop stops at the first row with ink: the text's top row.
  for (int y = 0; y < kHeight && top_row == kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (sa::Pixel(x, y) != 255) top_row = y;
  // The top row lies within half an ascent below y. The text hangs from y rather than sitting on
  // it as a baseline.
  EXPECT_LE(top_row, 30 + metrics.ascent / 2);
  EXPECT_GT(sa::CallCount("DrawText"), 0);

  // Text that is not valid in the decoder's sense is not drawn.
  Fill({0, 0, kWidth, kHeight}, 0xFFFFFF);
  // The whole string is dropped, not just its last four bytes, because "ab" alone does draw.
  Text("ab\xF0\x9F\x98\x80", 0);
  EXPECT_TRUE(AllWhite());
  Text("ab", 0);
  EXPECT_FALSE(AllWhite());
}

TEST_F(DrawingPeersTest, FillGreysAndTheFrame) {
  struct Case { uint32_t colour; uint8_t grey; } cases[] = {
      {0xF0F0F0, 255}, {0xC0C0C0, 0xAA}, {0x404040, 0x55}, {0x202020, 0}, {0xFF0000, 0x55}};
  for (const Case& c : cases) {
    Fill({0, 0, kWidth, kHeight}, 0x000000);
    // Width and height are sizes, so 3,3,4,4 covers columns and rows 3 to 6. Pixel (7,7) stays
    // black.
    Fill({3, 3, 4, 4}, c.colour);
    EXPECT_EQ(sa::Pixel(3, 3), c.grey) << std::hex << c.colour;
    EXPECT_EQ(sa::Pixel(7, 7), 0) << std::hex << c.colour;
  }
  sa::Reset(kWidth, kHeight, 4);
  // The frame is 50 by 40 at (10,5). A fill far past the screen inks exactly columns 10 to 59 and
  // rows 5 to 44, both corners included.
  NF_StoreBounds(10, 5, 50, 40);
  Fill({-100, -100, 1000, 1000}, 0);
  EXPECT_EQ(InkOutside(10, 5, 60, 45), 0);
  EXPECT_EQ(sa::Pixel(10, 5), 0);
  EXPECT_EQ(sa::Pixel(59, 44), 0);
}

TEST_F(DrawingPeersTest, PixelByPixelFillEqualsOneFill) {
  // The cases are an ordinary rectangle, one starting off screen, one past the frame, a zero
  // width, a negative height, and an x whose x + width passes INT32_MAX.
  const TRect rects[] = {{3, 4, 10, 6}, {-5, -5, 12, 9}, {100, 70, 500, 500}, {5, 5, 0, 9}, {5, 5, 4, -2},
                         {INT32_MAX - 10, 0, 100, 5}};
  for (const TRect& rect : rects) {
    std::vector<uint8_t> frames[2];
    // Graphics restarts for each mode, so fill_rect is read anew. In mode 1 each Fill makes
    // exactly one library FillRect, empty and overflowing rectangles included; in mode 0 it makes
    // none.
    for (int mode : {0, 1}) {
      Start({"fill_rect=" + std::to_string(mode)});
      NF_StoreBounds(2, 2, 100, 70);
      Fill(rect, 0x808080);
      frames[mode] = sa::Pixels();
      EXPECT_EQ(sa::CallCount("FillRect"), mode);
    }
    EXPECT_EQ(frames[0], frames[1]) << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
  }
}

// Reference: a pixel moves when it lies in the rectangle and in the frame, and so does the place
// it moves to; everything else stays.
std::vector<uint8_t> ExpectedCopy(const std::vector<uint8_t>& before, TRect rect, int dx, int dy, TRect frame) {
  // Values are read from before, so overlapping moves act as if the source were saved first. For
  // the full frame moved 10 right, columns 100 to 109 would land past the frame's right edge, so
  // only 90 columns move.
  auto in_frame = [&](int x, int y) {
    return x >= frame.x && x < frame.x + frame.width && y >= frame.y && y < frame.y + frame.height;
  };
  std::vector<uint8_t> after = before;
  for (int y = rect.y; y < rect.y + rect.height; ++y)
    for (int x = rect.x; x < rect.x + rect.width; ++x)
      if (in_frame(x, y) && in_frame(x + dx, y + dy)) after[(y + dy) * kWidth + x + dx] = before[y * kWidth + x];
  return after;
}

TEST_F(DrawingPeersTest, AreaCopyStaysInsideTheRectangleAndTheFrame) {
  const TRect frame{10, 5, 100, 70};
  struct Case { TRect rect; int dx, dy; } cases[] = {
      {frame, 10, 0},                  // reaches the frame's right edge: 10 columns narrower
      {frame, -10, 0},                 // starts at its left edge: from fx + 10, fw - 10 wide
      {{10, 20, 30, 20}, -10, 0},      // narrower than the frame: only its own columns move
      {{30, 20, 30, 20}, 10, 0},
      {frame, 0, 10},
      {frame, 0, -10},
      {{20, 5, 40, 30}, -3, -4},
      {{0, 0, kWidth, kHeight}, 7, 6}, // beyond the frame on every side
      {{20, 20, 10, 10}, 500, 0},      // moved out of the frame entirely
  };
  // One frame holds for all cases. Pattern runs again for each case, so earlier copies don't show.
  NF_StoreBounds(frame.x, frame.y, frame.width, frame.height);
  for (const Case& c : cases) {
    Pattern();
    std::vector<uint8_t> before = sa::Pixels();
    waveCopyAreaPeer(1, &c.rect, c.dx, c.dy);
    EXPECT_EQ(sa::Pixels(), ExpectedCopy(before, c.rect, c.dx, c.dy, frame))
        << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height << " by " << c.dx << "," << c.dy;
  }
  // A copy by zero in both directions makes no library CopyArea call.
  int64_t copies = sa::CallCount("CopyArea");
  waveCopyAreaPeer(1, &frame, 0, 0);
  EXPECT_EQ(sa::CallCount("CopyArea"), copies);
}

TEST_F(DrawingPeersTest, ImageShowsOnlyTheDestinationsSizeButDithersEveryPixel) {
  KitImage image = KitImage::Noise(16, 12, 7);
  std::vector<uint8_t> levels = DitheredLevels(image);
  // Source (3,4), destination 8 by 6 at (50,40). Screen pixel (50+a, 40+b) must equal level
  // (4+b)*16 + 3+a of the whole-image dither, e.g. 67 for a = b = 0. All 192 pixels are dithered,
  // but only 48 are drawn, each with one SetColor.
  Blit(image, 3, 4, {50, 40, 8, 6});
  EXPECT_EQ(InkOutside(50, 40, 58, 46), 0);
  for (int b = 0; b < 6; ++b)
    for (int a = 0; a < 8; ++a)
      EXPECT_EQ(sa::Pixel(50 + a, 40 + b), levels[(4 + b) * 16 + 3 + a]) << a << "," << b;
  EXPECT_EQ(sa::CallCount("DrawPixel"), 48);
  EXPECT_EQ(sa::CallCount("SetColor"), 48);

  // The same image drawn again comes out the same: nothing is left from the first time.
  TPoint source{3, 4};
  TRect second{60, 40, 8, 6};
  // The same part drawn at (60,40) matches the first drawing, so the dither starts over for each
  // image.
  waveStretchBltPeer(1, &source, image.bytes.data(), 0, image.width, image.height, &second);
  for (int b = 0; b < 6; ++b)
    for (int a = 0; a < 8; ++a) EXPECT_EQ(sa::Pixel(60 + a, 40 + b), sa::Pixel(50 + a, 40 + b));

  int64_t drawn = sa::CallCount("DrawPixel");
  // A zero width and a negative height each draw no pixel.
  Blit(image, 0, 0, {0, 0, 0, 5});
  Blit(image, 0, 0, {0, 0, 5, -1});
  EXPECT_EQ(sa::CallCount("DrawPixel"), drawn);
}

// With the drawing library's routine, the image's greys are dithered, not the screen's white: a
// mid-grey image comes out mid-grey on average.
TEST_F(DrawingPeersTest, LibraryKernelDrawsTheImagesGreys) {
  // This line comes before the default algorithm=0 line. A flat 128 image must average within 4 of
  // 128 and leave no ink outside its 60 by 40 area.
  Start({"dither_filter_type_algorithm=3"});
  KitImage image{60, 40, {}};
  for (int i = 0; i < image.width * image.height; ++i) image.bytes.insert(image.bytes.end(), {128, 128, 128, 0});
  Blit(image, 0, 0, {10, 10, 60, 40});
  double sum = 0;
  for (int y = 10; y < 50; ++y)
    for (int x = 10; x < 70; ++x) sum += sa::Pixel(x, y);
  EXPECT_NEAR(sum / (60 * 40), 128, 4);
  EXPECT_EQ(InkOutside(10, 10, 70, 50), 0);
}

TEST_F(DrawingPeersTest, TransparentPixelsLeaveTheScreenWhenAsked) {
  // An opaque black pixel, then a black pixel marked transparent by 255 in its fourth byte.
  KitImage image{2, 1, {0, 0, 0, 0, /* transparent: */ 0, 0, 0, 255}};
  Fill({0, 0, kWidth, kHeight}, 0x808080);
  Blit(image, 0, 0, {10, 10, 2, 1}, 1);
  EXPECT_EQ(sa::Pixel(10, 10), 0);
  // The 0x808080 fill shows as 0xAA, and the transparent pixel leaves it in place.
  EXPECT_EQ(sa::Pixel(11, 10), 0xAA);
  Blit(image, 0, 0, {10, 10, 2, 1}, 0);
  EXPECT_EQ(sa::Pixel(11, 10), 0);
}

// A grey image made from a colour picture through RGBToGray comes out on the screen exactly as the
// picture does, with every kernel and either depth.
TEST_F(DrawingPeersTest, GreyImageOfAPictureDrawsAsThePicture) {
  KitImage picture{40, 30, {}};
  uint32_t seed = 11;
  for (int i = 0; i < picture.width * picture.height; ++i) {
    seed = seed * 1103515245u + 12345u;
    // Each pixel's blue, green and red come from bits 8 to 15, 16 to 23 and 24 to 31 of the seed.
    picture.bytes.insert(picture.bytes.end(), {static_cast<uint8_t>(seed >> 8),
                                               static_cast<uint8_t>(seed >> 16),
                                               static_cast<uint8_t>(seed >> 24), 0});
  }
  std::vector<uint8_t> greys;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      int32_t grey = RGBToGray(NF_ImagePixelColour(picture.At(x, y)));
      // A grey equal to NF_GREY_TRANSPARENT is stored as 0.
      greys.push_back(static_cast<uint8_t>(grey == NF_GREY_TRANSPARENT ? 0 : grey));
    }
  // Each setting goes before the defaults: algorithms 0 to 4 at depth 2, then depth 4 with
  // algorithm 0.
  for (const char* settings : {"dither_filter_type_algorithm=0", "dither_filter_type_algorithm=1",
                               "dither_filter_type_algorithm=2", "dither_filter_type_algorithm=3",
                               "dither_filter_type_algorithm=4", "grayscale_bit_depth=4"}) {
    SCOPED_TRACE(settings);
    Start({settings});
    Blit(picture, 2, 3, {5, 5, 30, 20});
    TRect beside{50, 5, 30, 20};
    waveBitBltGreyPeer(1, 2, 3, greys.data(), 0, picture.width, picture.height, &beside);
    int differing = 0;
    std::set<int> seen;
    for (int y = 5; y < 25; ++y)
      for (int x = 5; x < 35; ++x) {
        differing += sa::Pixel(x, y) != sa::Pixel(x + 45, y);
        seen.insert(sa::Pixel(x, y));
      }
    EXPECT_EQ(differing, 0);
    EXPECT_GE(seen.size(), 3u);  // a picture, not a flat area
  }
}

TEST_F(DrawingPeersTest, TransparentGreyPixelsLeaveTheScreenWhenAsked) {
  // Black, the transparent marker, and white, in that order.
  const uint8_t greys[] = {0, NF_GREY_TRANSPARENT, 255};
  Fill({0, 0, kWidth, kHeight}, 0x808080);
  TRect to{10, 10, 3, 1};
  waveBitBltGreyPeer(1, 0, 0, greys, 3, 1, 1, &to);
  // With the flag set, the marker pixel keeps the fill's 0xAA while its neighbours are drawn.
  waveBitBltGreyPeer(1, 0, 0, greys, 1, 3, 1, &to);
  EXPECT_EQ(sa::Pixel(10, 10), 0);
  EXPECT_EQ(sa::Pixel(11, 10), 0xAA);
  EXPECT_EQ(sa::Pixel(12, 10), 255);
  waveBitBltGreyPeer(1, 0, 0, greys, 0, 3, 1, &to);
  EXPECT_EQ(sa::Pixel(11, 10), 255);  // drawn: a transparent pixel has the grey of white
}

TEST_F(DrawingPeersTest, CapabilitiesFollowTheFrameBuffersDepth) {
  for (int bits : {4, 2}) {
    sa::Reset(kWidth, kHeight, bits);
    TGraphicsCaps caps;
    // A 0x5A fill shows which fields the call writes. Flags, sizes, depth, alignment and row size
    // are set, word8 and word9 are cleared, and reserved is left alone.
    memset(&caps, 0x5A, sizeof caps);
    waveGetGraphicsCapsPeer(1, &caps);
    EXPECT_EQ(caps.flags, 1u);
    // Width and height are 1200 whatever the 120 by 80 frame. The row size is 1200 times the
    // depth.
    EXPECT_EQ(caps.width, 1200);
    EXPECT_EQ(caps.height, 1200);
    EXPECT_EQ(caps.bits_per_pixel, bits);
    EXPECT_EQ(caps.alignment, 4);
    EXPECT_EQ(caps.row_size, 1200 * bits);
    EXPECT_EQ(caps.reserved, 0x5A5A5A5A);
    EXPECT_EQ(caps.word8, 0);
    EXPECT_EQ(caps.word9, 0);
  }
  EXPECT_EQ(waveGetNextEventPeer(), 0);
}

TEST_F(DrawingPeersTest, CallsReachTheLibraryInItsOrder) {
  KitImage image = KitImage::Noise(2, 1, 3);
  TRect rect{1, 1, 5, 5};
  sa::LogCalls(true);
  Fill(rect, 0);
  Text("A", 0);
  Blit(image, 0, 0, {0, 0, 2, 1});
  waveCopyAreaPeer(1, &rect, 1, 0);
  sa::LogCalls(false);
  // A fill sets its colour and clips around FillRect. Text reads font info before clipping. An
  // image makes one SetColor and DrawPixel per pixel with no clip. A copy is a single CopyArea
  // call.
  EXPECT_EQ(sa::CallLog(), (std::vector<std::string>{
                               "SetColor", "ChangeClipRect", "FillRect", "RemoveClip",
                               "GetFontInfo", "ChangeClipRect", "SetColor", "DrawText", "RemoveClip",
                               "SetColor", "DrawPixel", "SetColor", "DrawPixel",
                               "CopyArea"}));
}

}  // namespace
