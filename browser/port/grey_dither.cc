#include "browser/port/grey_dither.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "browser/port/font_peers.h"
#include "platform/netfront/include/port/nf_config.h"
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

// The errors around the current pixel: columns x-2 to x+2 of the row above (above_*) and of the
// row two above (two_above_*), and the current row's x-2 and x-1 at their full value. Single
// fields rather than arrays, so that a copy of the window lives in registers.
struct Window {
  int32_t above_0, above_1, above_2, above_3, above_4;
  int32_t two_above_0, two_above_1, two_above_2, two_above_3, two_above_4;
  int32_t current_0, current_1;
};

// Rows alternate by the parity of the image row: the one that receives row y's errors still
// holds row y-2's until the window has copied them (Floyd-Steinberg needs only the row above and
// keeps it in the first). Errors are stored as their low 8 bits. The rows grow to the widest
// image drawn, and then stay: an image allocates nothing once one as wide has been drawn.
struct DitherState {
  std::vector<int8_t> rows[2];
  Window window;
};

DitherSettings gDitherSettings;
DitherState gDither;

// Makes the rows hold at least `columns` columns, the new ones without errors. Should the memory
// not be there, the rows stay as they are, and columns beyond them get and keep no errors.
void HoldColumns(int64_t columns) {
  const size_t held = gDither.rows[0].size();
  if (columns <= static_cast<int64_t>(held)) return;
  try {
    for (std::vector<int8_t>& row : gDither.rows) row.resize(static_cast<size_t>(columns), 0);
  } catch (const std::bad_alloc&) {
    for (std::vector<int8_t>& row : gDither.rows) row.resize(held);
  }
}

// The rows as the pixels of row y see them, taken once for a run of pixels: the row that receives
// row y's errors (holding row y-2's ahead of the window), the row above, and their width.
struct RowsOfY {
  int8_t* receiving;
  const int8_t* previous;
  const int8_t* two_rows_up;  // null when the kernel looks only one row up
  int64_t columns;
};

RowsOfY RowsFor(int32_t y, bool single_row) {
  int8_t* receiving = gDither.rows[single_row ? 0 : (y & 1)].data();
  const int8_t* previous = gDither.rows[single_row ? 0 : ((y + 1) & 1)].data();
  return {receiving, previous, single_row ? nullptr : receiving,
          static_cast<int64_t>(gDither.rows[1].size())};
}

inline int32_t StoredError(const int8_t* row, int64_t columns, int64_t column) {
  return row != nullptr && column >= 0 && column < columns ? row[column] : 0;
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
// branches on the value.
constexpr int32_t kLevelTableLow = -512;
constexpr int32_t kLevelTableHigh = 767;
using LevelTable = std::array<uint8_t, kLevelTableHigh - kLevelTableLow + 1>;

// What grey + S / D can reach: the current row's two errors are whole (grey minus level, within
// 255 either way), the rows above keep 8 bits, and each kernel's weights add up to its divisor,
// so S / D lies within 255 either way of 0.
constexpr int32_t kLargestError = 255;
static_assert(kLevelTableLow <= 0 - kLargestError && kLevelTableHigh >= 255 + kLargestError);

constexpr bool WeightsAddUpToDivisor(const Kernel& kernel) {
  int32_t total = kernel.current[0] + kernel.current[1];
  for (int k = 0; k < 5; ++k) total += kernel.above[k] + kernel.two_above[k];
  return total == kernel.divisor;
}
static_assert(WeightsAddUpToDivisor(kStucki) && WeightsAddUpToDivisor(kJarvisJudiceNinke) &&
              WeightsAddUpToDivisor(kFloydSteinberg) && WeightsAddUpToDivisor(kSierra));

LevelTable LevelsOfTheSettings() {
  LevelTable levels;
  for (int32_t value = kLevelTableLow; value <= kLevelTableHigh; ++value) {
    levels[value - kLevelTableLow] = static_cast<uint8_t>(Quantize(value));
  }
  return levels;
}

LevelTable gLevelTable = LevelsOfTheSettings();

// The levels of a pixel of this grey, indexed by S / D: the grey is added off the path on which
// each pixel waits for the previous one's error.
inline const uint8_t* LevelsAround(int32_t grey) { return gLevelTable.data() + (grey - kLevelTableLow); }

// The window at column 0: columns 0 to 2 of both rows above, nothing to the left. Returned by
// value, so that the caller's window stays in registers.
Window StartWindow(const int8_t* previous, const int8_t* two_rows_up, int64_t columns) {
  Window window{};
  window.above_2 = StoredError(previous, columns, 0);
  window.above_3 = StoredError(previous, columns, 1);
  window.above_4 = StoredError(previous, columns, 2);
  window.two_above_2 = StoredError(two_rows_up, columns, 0);
  window.two_above_3 = StoredError(two_rows_up, columns, 1);
  window.two_above_4 = StoredError(two_rows_up, columns, 2);
  return window;
}

inline void AdvanceWindow(Window& window, const RowsOfY& rows, int32_t x) {
  if (x == 0) {
    window = StartWindow(rows.previous, rows.two_rows_up, rows.columns);
    return;
  }
  window.above_0 = window.above_1;
  window.above_1 = window.above_2;
  window.above_2 = window.above_3;
  window.above_3 = window.above_4;
  window.above_4 = StoredError(rows.previous, rows.columns, int64_t{x} + 2);
  window.two_above_0 = window.two_above_1;
  window.two_above_1 = window.two_above_2;
  window.two_above_2 = window.two_above_3;
  window.two_above_3 = window.two_above_4;
  window.two_above_4 = StoredError(rows.two_rows_up, rows.columns, int64_t{x} + 2);
}

// One kernel's step, with its weights and divisor known to the compiler: this runs once for every
// pixel of every image.
template <const Kernel& kKernel>
inline uint32_t DitherWith(Window& window, const RowsOfY& rows, int32_t x, uint32_t colour) {
  int32_t grey = GreyOf(colour);
  AdvanceWindow(window, rows, x);
  // Written out so that the compiler drops the zero weights and multiplies by constants.
  const Window& w = window;
  // The previous pixel's error, which this pixel waits for, comes in last.
  int32_t others = kKernel.current[0] * w.current_0 +
                kKernel.above[0] * w.above_0 + kKernel.above[1] * w.above_1 + kKernel.above[2] * w.above_2 +
                kKernel.above[3] * w.above_3 + kKernel.above[4] * w.above_4 +
                kKernel.two_above[0] * w.two_above_0 + kKernel.two_above[1] * w.two_above_1 +
                kKernel.two_above[2] * w.two_above_2 + kKernel.two_above[3] * w.two_above_3 +
                kKernel.two_above[4] * w.two_above_4;
  int32_t sum = others + kKernel.current[1] * w.current_1;
  int32_t level = LevelsAround(grey)[sum / kKernel.divisor];
  // Only the pixel's own error travels on, not the share it received.
  int32_t error = grey - level;
  window.current_0 = window.current_1;
  window.current_1 = error;
  if (x >= 0 && x < rows.columns) rows.receiving[x] = static_cast<int8_t>(error);
  return AsScreenGrey(level);
}

template <const Kernel& kKernel>
constexpr bool LooksOneRowUp() {
  return &kKernel == &kFloydSteinberg;
}

template <const Kernel& kKernel>
uint32_t DitherPixelWith(int32_t x, int32_t y, uint32_t colour) {
  HoldColumns(int64_t{x} + 1);
  return DitherWith<kKernel>(gDither.window, RowsFor(y, LooksOneRowUp<kKernel>()), x, colour);
}

// The colour of a pixel of NetFront's layout (4 bytes) or of a grey image (1 byte).
struct KitPixels {
  static constexpr int kBytes = 4;
  static uint32_t Colour(const uint8_t* pixel) { return NF_ImagePixelColour(pixel); }
};
struct GreyPixels {
  static constexpr int kBytes = 1;
  static uint32_t Colour(const uint8_t* pixel) { return NF_GreyImagePixelColour(*pixel); }
};

// A run of pixels with the window in a local copy, which the compiler keeps in registers: the
// pixels then wait only on each other's errors, not on the window's trip through memory.
template <const Kernel& kKernel, class Pixels>
void DitherRunWith(int32_t x, int32_t y, const uint8_t* pixels, int32_t count, uint32_t* greys) {
  HoldColumns(int64_t{x} + count);
  const RowsOfY rows = RowsFor(y, LooksOneRowUp<kKernel>());
  Window window = gDither.window;
  for (int32_t i = 0; i < count; ++i, pixels += Pixels::kBytes) {
    greys[i] = DitherWith<kKernel>(window, rows, x + i, Pixels::Colour(pixels));
  }
  gDither.window = window;
}

// The drawing library's routine dithers the current colour, so the pixel's grey is set just
// before the library is asked.
uint32_t LibraryBurkes(ScreenEngine engine, int32_t x, int32_t y, uint32_t colour) {
  SetColor(engine, AsScreenGrey(GreyOf(colour)));
  return AsScreenGrey(ditherBurkesGray8(x, y, 0));
}

template <class Pixels>
void DitherRun(int32_t x, int32_t y, const uint8_t* pixels, int32_t count, uint32_t* greys) {
  switch (gDitherSettings.kernel) {
    case NF_DITHER_JARVIS_JUDICE_NINKE: return DitherRunWith<kJarvisJudiceNinke, Pixels>(x, y, pixels, count, greys);
    case NF_DITHER_FLOYD_STEINBERG: return DitherRunWith<kFloydSteinberg, Pixels>(x, y, pixels, count, greys);
    case NF_DITHER_SIERRA: return DitherRunWith<kSierra, Pixels>(x, y, pixels, count, greys);
    case NF_DITHER_LIBRARY_BURKES: {
      const ScreenEngine engine = netfront_port::GraphicsEngine();
      for (int32_t i = 0; i < count; ++i, pixels += Pixels::kBytes) {
        greys[i] = LibraryBurkes(engine, x + i, y, Pixels::Colour(pixels));
      }
      return;
    }
    default: return DitherRunWith<kStucki, Pixels>(x, y, pixels, count, greys);
  }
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

void DitherReset(void) {
  for (std::vector<int8_t>& row : gDither.rows) std::fill(row.begin(), row.end(), 0);
  gDither.window = Window{};
}

int8_t* DitherAdvanceErrorWindow(int32_t x, int32_t y) {
  HoldColumns(int64_t{x} + 1);
  const RowsOfY rows = RowsFor(y, gDitherSettings.kernel == NF_DITHER_FLOYD_STEINBERG);
  AdvanceWindow(gDither.window, rows, x);
  return rows.receiving;
}

uint32_t DitherPixel(int32_t x, int32_t y, uint32_t colour) {
  switch (gDitherSettings.kernel) {
    case NF_DITHER_JARVIS_JUDICE_NINKE: return DitherPixelWith<kJarvisJudiceNinke>(x, y, colour);
    case NF_DITHER_FLOYD_STEINBERG: return DitherPixelWith<kFloydSteinberg>(x, y, colour);
    case NF_DITHER_LIBRARY_BURKES: return LibraryBurkes(netfront_port::GraphicsEngine(), x, y, colour);
    case NF_DITHER_SIERRA: return DitherPixelWith<kSierra>(x, y, colour);
    default: return DitherPixelWith<kStucki>(x, y, colour);
  }
}

void DitherPixels(int32_t x, int32_t y, const uint8_t* pixels, int32_t count, uint32_t* greys) {
  DitherRun<KitPixels>(x, y, pixels, count, greys);
}

void DitherGreyPixels(int32_t x, int32_t y, const uint8_t* pixels, int32_t count, uint32_t* greys) {
  DitherRun<GreyPixels>(x, y, pixels, count, greys);
}

}  // extern "C"
