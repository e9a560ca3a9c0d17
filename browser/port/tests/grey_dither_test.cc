#include "browser/port/grey_dither.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/port/font_peers.h"
#include "platform/netfront/testing/port_test_config.h"
#include "platform/netfront/testing/port_test_fonts.h"
#include "platform/screenawt/screenawt.h"
#include "platform/screenawt/screenawt_testing.h"

namespace {

using port_testing::UseConfig;
using Image = std::vector<std::vector<int>>;

// Settings as the graphics start-up reads them.
void UseDither(int kernel, int quantization_type, int bit_depth) {
  UseConfig({"dither_filter_type_algorithm=" + std::to_string(kernel),
             "quantization_type=" + std::to_string(quantization_type),
             "grayscale_bit_depth=" + std::to_string(bit_depth)});
  DitherReadSettings();
}

// Dithers a grey image in raster order, as the image peer does, and returns the levels.
Image Dither(const Image& greys) {
  DitherReset();
  Image levels;
  for (size_t y = 0; y < greys.size(); ++y) {
    levels.emplace_back();
    for (size_t x = 0; x < greys[y].size(); ++x) {
      uint32_t colour = static_cast<uint32_t>(greys[y][x]) * 0x010101u;
      uint32_t result = DitherPixel(static_cast<int32_t>(x), static_cast<int32_t>(y), colour);
      EXPECT_EQ(result >> 8, 0xFF0000u | (result & 0xFF) * 0x0101u) << "not a grey: " << std::hex << result;
      levels.back().push_back(static_cast<int>(result & 0xFF));
    }
  }
  return levels;
}

Image Uniform(int width, int height, int grey) { return Image(height, std::vector<int>(width, grey)); }

// Greys from a fixed pseudo-random sequence.
Image Noise(int width, int height, uint32_t seed) {
  Image noise(height, std::vector<int>(width));
  for (auto& row : noise) {
    for (int& grey : row) {
      seed = seed * 1103515245u + 12345u;
      grey = static_cast<int>((seed >> 16) & 0xFF);
    }
  }
  return noise;
}

TEST(GreyConversionTest, RGBToGray) {
  struct Case { uint32_t colour; int32_t grey; } cases[] = {
      {0x808080, 128}, {0xFF0000, 76}, {0x00FF00, 149}, {0x0000FF, 28},
      {0xFF808080, 128}, {0x010203, 1}, {0xFFFFFF, 255}, {0x000000, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RGBToGray(c.colour), c.grey) << std::hex << c.colour;
}

TEST(GreyConversionTest, GrayToScreenColorAtItsBoundaries) {
  struct Case { int32_t grey; uint32_t colour; } cases[] = {
      {255, 0xFFFFFFFF}, {213, 0xFFFFFFFF}, {212, 0xFFAAAAAA}, {128, 0xFFAAAAAA},
      {127, 0xFF555555}, {43, 0xFF555555},  {42, 0xFF000000},  {0, 0xFF000000},
  };
  for (const Case& c : cases) EXPECT_EQ(GrayToScreenColor(c.grey), c.colour) << c.grey;
}

TEST(GreyConversionTest, QuantizeGrayForFourAndSixteenLevelsAndBothTypes) {
  struct Case { int bit_depth, type, value, level; } cases[] = {
      {2, 1, 42, 0},    {2, 1, 43, 85},   {2, 1, 127, 85},  {2, 1, 128, 170}, {2, 1, 212, 170},
      {2, 1, 213, 255}, {2, 0, 63, 0},    {2, 0, 64, 85},   {2, 0, 191, 170}, {2, 0, 192, 255},
      {2, 7, 63, 0},    {2, 1, -40, 0},   {2, 0, 400, 255},
      {4, 1, 8, 0},     {4, 1, 9, 17},    {4, 1, 25, 17},   {4, 1, 26, 34},   {4, 1, 246, 238},
      {4, 1, 247, 255}, {4, 0, 15, 0},    {4, 0, 16, 17},   {4, 0, 239, 238}, {4, 0, 240, 255},
      {8, 1, 100, 102}, {4, 0, -1, 0},    {4, 1, 256, 255},
  };
  for (const Case& c : cases) {
    UseDither(0, c.type, c.bit_depth);
    EXPECT_EQ(QuantizeGray(c.value), c.level) << c.bit_depth << " bits, type " << c.type << ", " << c.value;
  }
}

TEST(GreyConversionTest, LevelCountFollowsTheFrameBufferUnlessConfigured) {
  for (int bits : {2, 4}) {
    screenawt::testing::Reset(8, 8, bits);
    UseConfig({"quantization_type=1"});
    DitherReadSettings();
    EXPECT_EQ(QuantizeGray(100), bits == 2 ? 85 : 102) << bits;
  }
}

// Each fixture was worked by hand; flooring the division, or carrying v - q as the error instead
// of g - q, gives a different result. The Sierra one is three rows high so that the weights on the
// row two above count too.
TEST(DitherTest, KernelsMatchHandWorkedFixtures) {
  struct Case { int kernel; Image greys; Image levels; } cases[] = {
      {NF_DITHER_STUCKI, {{130, 60, 20}, {20, 130, 60}}, {{170, 85, 0}, {0, 170, 85}}},
      {NF_DITHER_FLOYD_STEINBERG, {{20, 130, 60}, {60, 20, 130}}, {{0, 170, 85}, {85, 0, 170}}},
      {NF_DITHER_JARVIS_JUDICE_NINKE, {{60, 220, 220}, {220, 60, 220}}, {{85, 255, 255}, {170, 85, 170}}},
      {NF_DITHER_SIERRA, {{60, 220, 220}, {130, 220, 240}, {130, 170, 220}},
       {{85, 255, 255}, {85, 255, 255}, {170, 170, 170}}},
  };
  for (const Case& c : cases) {
    UseDither(c.kernel, 1, 2);
    EXPECT_EQ(Dither(c.greys), c.levels) << "kernel " << c.kernel;
  }
}

TEST(DitherTest, UniformWhiteAndBlackStayAndUniformGreyKeepsOnlyItsOwnError) {
  for (int kernel : {0, 1, 2, 4}) {
    for (int bits : {2, 4}) {
      UseDither(kernel, 1, bits);
      EXPECT_EQ(Dither(Uniform(9, 5, 255)), Uniform(9, 5, 255)) << kernel;
      EXPECT_EQ(Dither(Uniform(9, 5, 0)), Uniform(9, 5, 0)) << kernel;
    }
  }
  UseDither(NF_DITHER_STUCKI, 1, 2);
  EXPECT_EQ(Dither(Uniform(12, 6, 100)), Uniform(12, 6, 85));
}

TEST(DitherTest, UnknownKernelsActAsStucki) {
  const Image noise = Noise(20, 10, 12345);
  UseDither(NF_DITHER_STUCKI, 1, 2);
  Image stucki = Dither(noise);
  for (int kernel : {7, -1}) {
    UseDither(kernel, 1, 2);
    EXPECT_EQ(Dither(noise), stucki) << kernel;
  }
  for (int kernel : {1, 2, 4}) {
    UseDither(kernel, 1, 2);
    EXPECT_NE(Dither(noise), stucki) << kernel;
  }
}

TEST(DitherTest, FirstPixelIgnoresThePreviousImage) {
  for (int kernel : {0, 1, 2, 4}) {
    UseDither(kernel, 1, 2);
    Dither(Uniform(5, 5, 100));  // leaves an error of +15 everywhere
    // 40 is black with no errors, but would turn 85 with the errors left behind.
    EXPECT_EQ(Dither({{40}}), Image{{0}}) << kernel;
  }
}

// Noise to the right of a white part dithers as the same noise on its own: white carries no
// error, so a column far right takes the rows above into account as one near the left edge does.
TEST(DitherTest, WideImagesDitherTheirRightPartLikeTheirLeft) {
  const Image noise = Noise(300, 6, 99);
  for (int white : {0, 900, 2000}) {
    Image wide = noise;
    for (auto& row : wide) row.insert(row.begin(), white, 255);
    for (int kernel : {0, 1, 2, 4}) {
      SCOPED_TRACE("kernel " + std::to_string(kernel) + ", white " + std::to_string(white));
      UseDither(kernel, 1, 2);
      const Image alone = Dither(noise);
      Image right;
      for (const auto& row : Dither(wide)) right.emplace_back(row.begin() + white, row.end());
      EXPECT_EQ(right, alone);
      // A narrow image after a wide one starts from no errors.
      EXPECT_EQ(Dither(noise), alone);
    }
  }
}

// The library's routine dithers the image's own greys, as Burkes diffusion does: a mid grey comes
// out about half dark. The screen, which the library could also read, is left alone.
TEST(DitherTest, LibraryKernelDithersTheImage) {
  screenawt::testing::Reset(16, 16, 1);  // two levels: black and white; smaller than the image
  // The library's engine comes with the graphics start-up, which reads the dither settings.
  UseConfig({port_testing::FontLines(), "dither_filter_type_algorithm=3"});
  ASSERT_EQ(waveGraphicsInitializePeer(WAVE_DEVICE_SCREEN), 1);
  for (int grey : {64, 128, 192}) {
    SCOPED_TRACE(grey);
    const Image levels = Dither(Uniform(60, 40, grey));
    double sum = 0;
    for (const auto& row : levels) {
      for (int level : row) {
        ASSERT_TRUE(level == 0 || level == 255) << level;
        sum += level;
      }
    }
    EXPECT_NEAR(sum / (60 * 40), grey, 6.0);
  }
  EXPECT_EQ(Dither(Uniform(20, 20, 0)), Uniform(20, 20, 0));
  EXPECT_EQ(Dither(Uniform(20, 20, 255)), Uniform(20, 20, 255));
  for (uint8_t pixel : screenawt::testing::Pixels()) ASSERT_EQ(pixel, 255);
  waveGraphicsFinalizePeer(WAVE_DEVICE_SCREEN);
}

}  // namespace
