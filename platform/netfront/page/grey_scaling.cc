#include "platform/netfront/page/grey_scaling.h"

#include <algorithm>
#include <vector>

#include "browser/port/grey_dither.h"

namespace nfkit::page {
namespace {

struct GreyAlpha {
  static constexpr int64_t kBytes = 2;
  static bool Visible(const uint8_t* pixel) { return pixel[1] >= 128; }
};
struct MarkedGrey {
  static constexpr int64_t kBytes = 1;
  static bool Visible(const uint8_t* pixel) { return *pixel != NF_GREY_TRANSPARENT; }
};

// [begin, end) of the source that position i of `count` covers: at least one source pixel.
int64_t SpanBegin(int64_t i, int64_t source, int64_t count) { return i * source / count; }
int64_t SpanEnd(int64_t i, int64_t source, int64_t count) {
  return std::max(SpanBegin(i, source, count) + 1, (i + 1) * source / count);
}

template <class Pixel>
void Scale(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, uint8_t* out,
           int32_t width, int32_t height) {
  if (sourceWidth <= 0 || sourceHeight <= 0 || width <= 0 || height <= 0) return;
  const int64_t rowBytes = int64_t{sourceWidth} * Pixel::kBytes;
  for (int64_t y = 0; y < height; ++y) {
    const int64_t top = SpanBegin(y, sourceHeight, height);
    const int64_t bottom = SpanEnd(y, sourceHeight, height);
    for (int64_t x = 0; x < width; ++x) {
      const int64_t left = SpanBegin(x, sourceWidth, width);
      const int64_t right = SpanEnd(x, sourceWidth, width);
      int64_t sum = 0, visible = 0;
      for (int64_t sy = top; sy < bottom; ++sy) {
        const uint8_t* pixel = source + sy * rowBytes + left * Pixel::kBytes;
        for (int64_t sx = left; sx < right; ++sx, pixel += Pixel::kBytes) {
          if (!Pixel::Visible(pixel)) continue;
          sum += *pixel;
          ++visible;
        }
      }
      uint8_t grey = NF_GREY_TRANSPARENT;
      if (2 * visible >= (bottom - top) * (right - left)) {
        grey = static_cast<uint8_t>((sum + visible / 2) / visible);
        if (grey == NF_GREY_TRANSPARENT) grey = 0;  // the marker's neighbour: the same black
      }
      out[y * width + x] = grey;
    }
  }
}

}  // namespace

void ScaleGreyAlpha(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight,
                    uint8_t* out, int32_t width, int32_t height) {
  Scale<GreyAlpha>(source, sourceWidth, sourceHeight, out, width, height);
}

void ScaleGrey(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, uint8_t* out,
               int32_t width, int32_t height) {
  Scale<MarkedGrey>(source, sourceWidth, sourceHeight, out, width, height);
}

int32_t SourceRowEnd(int32_t row, int32_t sourceHeight, int32_t height) {
  if (row <= 0 || height <= 0) return 0;
  return static_cast<int32_t>(SpanEnd(row - 1, sourceHeight, height));
}

}  // namespace nfkit::page
