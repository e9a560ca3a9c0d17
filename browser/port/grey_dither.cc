#include "browser/port/grey_dither.h"

#include <string.h>

#include <array>

#include "browser/port/netfront_config.h"
#include "platform/screenawt/screenawt.h"

namespace {

// Weights on errors already made, columns relative to x: the current row's x-2 and x-1, then x-2
// to x+2 of the row above and of the row two above. Each kernel's weights add up to its divisor.
struct Kernel {
  int32_t divisor;
  int32_t current[2];
  int32_t above[5];
  int32_t two_above[5];
};

constexpr Kernel kStucki{42, {4, 8}, {2, 4, 8, 4, 2}, {1, 2, 4, 2, 1}};
constexpr Kernel kJarvisJudiceNinke{48, {5, 7}, {3, 5, 7, 5, 3}, {1, 3, 5, 3, 1}};
constexpr Kernel kFloydSteinberg{16, {0, 7}, {0, 1, 5, 3, 0}, {0, 0, 0, 0, 0}};
constexpr Kernel kSierra{32, {3, 5}, {2, 4, 5, 4, 2}, {0, 2, 3, 2, 0}};

struct DitherSettings {
  int32_t kernel = NF_DITHER_STUCKI;
  int32_t quantization_type = 0;
  bool four_levels = false;
};

// Rows alternate by the parity of the image row: the one that receives row y's errors still
// holds row y-2's until the window has copied them (Floyd-Steinberg needs only the row above and
// keeps it in the first). Errors are stored as their low 8 bits; the current row's errors in the
// window keep their full value.
struct DitherState {
  int8_t rows[2][NF_DITHER_COLUMNS];
  int32_t above[5];
  int32_t two_above[5];
  int32_t current[2];
};

DitherSettings gDitherSettings;
DitherState gDither;

int32_t StoredError(const int8_t* row, int64_t column) {
  return column >= 0 && column < NF_DITHER_COLUMNS ? row[column] : 0;
}

uint32_t AsScreenGrey(int32_t grey) {
  uint32_t level = static_cast<uint32_t>(grey) & 0xFF;
  return 0xFF000000u | level * 0x010101u;
}

inline int32_t GreyOf(uint32_t colour) {
  int32_t red = (colour >> 16) & 0xFF, green = (colour >> 8) & 0xFF, blue = colour & 0xFF;
  if (red == green && green == blue) return red;
  return (77 * red + 150 * green + 29 * blue) / 256;
}

inline int32_t Quantize(int32_t value) {
  bool rounding = gDitherSettings.quantization_type == 1;
  if (gDitherSettings.four_levels) {
    if (value > (rounding ? 212 : 191)) return 255;
    if (value > 127) return 170;
    if (value > (rounding ? 42 : 63)) return 85;
    return 0;
  }
  if (rounding) {
    if (value <= 8) return 0;
    if (value > 246) return 255;
    return (value + 8) / 17 * 17;
  }
  if (value < 16) return 0;
  if (value > 239) return 255;
  return value / 16 * 17;
}

// Quantize for every value a dithered pixel can reach, so that the per-pixel step takes no
// branches on the value. The errors that reach a pixel are bounded by the kernels' weights, so
// grey + S / D stays well inside; values beyond the ends saturate as Quantize does.
constexpr int32_t kLevelTableLow = -512;
constexpr int32_t kLevelTableHigh = 767;
using LevelTable = std::array<uint8_t, kLevelTableHigh - kLevelTableLow + 1>;

LevelTable LevelsOfTheSettings() {
  LevelTable levels;
  for (int32_t value = kLevelTableLow; value <= kLevelTableHigh; ++value) {
    levels[value - kLevelTableLow] = static_cast<uint8_t>(Quantize(value));
  }
  return levels;
}

LevelTable gLevelTable = LevelsOfTheSettings();

inline int32_t TableLevel(int32_t value) {
  int32_t clamped = value < kLevelTableLow ? kLevelTableLow : value > kLevelTableHigh ? kLevelTableHigh : value;
  return gLevelTable[clamped - kLevelTableLow];
}

inline int8_t* AdvanceWindow(int32_t x, int32_t y, bool single_row) {
  int8_t* receiving = gDither.rows[single_row ? 0 : (y & 1)];
  const int8_t* previous = gDither.rows[single_row ? 0 : ((y + 1) & 1)];
  if (x == 0) {
    for (int k = 0; k < 5; ++k) {
      gDither.above[k] = StoredError(previous, k - 2);
      gDither.two_above[k] = single_row ? 0 : StoredError(receiving, k - 2);
    }
    gDither.current[0] = gDither.current[1] = 0;
    return receiving;
  }
  for (int k = 0; k < 4; ++k) {
    gDither.above[k] = gDither.above[k + 1];
    gDither.two_above[k] = gDither.two_above[k + 1];
  }
  gDither.above[4] = StoredError(previous, int64_t{x} + 2);
  gDither.two_above[4] = single_row ? 0 : StoredError(receiving, int64_t{x} + 2);
  return receiving;
}

// One kernel's step, with its weights and divisor known to the compiler: this runs once for every
// pixel of every image.
template <const Kernel& kKernel>
uint32_t DitherWith(int32_t x, int32_t y, uint32_t colour) {
  int32_t grey = GreyOf(colour);
  int8_t* row = AdvanceWindow(x, y, &kKernel == &kFloydSteinberg);
  // Written out so that the compiler drops the zero weights and multiplies by constants.
  const int32_t* above = gDither.above;
  const int32_t* two_above = gDither.two_above;
  int32_t sum = kKernel.current[0] * gDither.current[0] + kKernel.current[1] * gDither.current[1] +
                kKernel.above[0] * above[0] + kKernel.above[1] * above[1] + kKernel.above[2] * above[2] +
                kKernel.above[3] * above[3] + kKernel.above[4] * above[4] +
                kKernel.two_above[0] * two_above[0] + kKernel.two_above[1] * two_above[1] +
                kKernel.two_above[2] * two_above[2] + kKernel.two_above[3] * two_above[3] +
                kKernel.two_above[4] * two_above[4];
  int32_t level = TableLevel(grey + sum / kKernel.divisor);
  // Only the pixel's own error travels on, not the share it received.
  int32_t error = grey - level;
  gDither.current[0] = gDither.current[1];
  gDither.current[1] = error;
  if (x >= 0 && x < NF_DITHER_COLUMNS) row[x] = static_cast<int8_t>(error);
  return AsScreenGrey(level);
}

}  // namespace

extern "C" {

int32_t RGBToGray(uint32_t colour) { return GreyOf(colour); }

uint32_t GrayToScreenColor(int32_t grey) {
  if (grey > 212) return 0xFFFFFFFF;
  if (grey > 127) return 0xFFAAAAAA;
  if (grey > 42) return 0xFF555555;
  return 0xFF000000;
}

int32_t QuantizeGray(int32_t value) { return Quantize(value); }

void DitherReadSettings(void) {
  gDitherSettings.kernel = NF_IniInt("dither_filter_type_algorithm", NF_DITHER_STUCKI);
  gDitherSettings.quantization_type = NF_IniInt("quantization_type", 1);
  gDitherSettings.four_levels = NF_IniInt("grayscale_bit_depth", getFrameBufferBitPerPixel()) == 2;
  gLevelTable = LevelsOfTheSettings();
}

void DitherReset(void) { memset(&gDither, 0, sizeof gDither); }

int8_t* DitherAdvanceErrorWindow(int32_t x, int32_t y) {
  return AdvanceWindow(x, y, gDitherSettings.kernel == NF_DITHER_FLOYD_STEINBERG);
}

uint32_t DitherPixel(int32_t x, int32_t y, uint32_t colour) {
  switch (gDitherSettings.kernel) {
    case NF_DITHER_JARVIS_JUDICE_NINKE: return DitherWith<kJarvisJudiceNinke>(x, y, colour);
    case NF_DITHER_FLOYD_STEINBERG: return DitherWith<kFloydSteinberg>(x, y, colour);
    case NF_DITHER_LIBRARY_BURKES: return AsScreenGrey(ditherBurkesGray8(x, y, 0));
    case NF_DITHER_SIERRA: return DitherWith<kSierra>(x, y, colour);
    default: return DitherWith<kStucki>(x, y, colour);
  }
}

}  // extern "C"
