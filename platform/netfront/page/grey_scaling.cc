/*
 * Scales a picture to one-byte grey as its source rows arrive. Start fixes the sizes and each
 * result column's source span. AddRow adds each row into per-column sums of visible grey and
 * counts of visible pixels, then writes every result row whose vertical span that row completes
 * and clears the sums. Shrinking averages a block of pixels; growing repeats one source pixel.
 * ScaleGrey and ScaleGreyAlpha push a whole picture through the same scaler, and SourceRowEnd
 * gives the source rows a band of result rows needs.
 */
#include "platform/netfront/page/grey_scaling.h"

#include <algorithm>

#include "platform/netfront/include/port/nf_grey.h"

namespace nfkit::page {
namespace {

// [begin, end) of the source that position i of `count` covers: at least one source pixel. The
// spans of consecutive positions follow one another (a smaller result) or repeat one source
// pixel (a larger one).
int64_t SpanBegin(int64_t i, int64_t source, int64_t count) { return i * source / count; }
// Example, 2 source rows grown to 5: positions 0, 1 and 2 get [0, 1), positions 3 and 4 get [1,
// 2). Without the max, positions 0 and 1 would end at 0 and cover nothing.
int64_t SpanEnd(int64_t i, int64_t source, int64_t count) {
  return std::max(SpanBegin(i, source, count) + 1, (i + 1) * source / count);
}

// The grey of a pixel (RGBToGray's arithmetic) and whether it shows.
template <GreyScaler::Format kFormat>
struct Pixel;
template <>
struct Pixel<GreyScaler::kRgba> {
  static constexpr int64_t kBytes = 4;
  static uint32_t Grey(const uint8_t* p) { return GreyOfColour(p[0], p[1], p[2]); }
  // Alpha below 128 leaves the pixel out of both the sum and the count.
  static bool Visible(const uint8_t* p) { return p[3] >= 128; }
};
template <>
struct Pixel<GreyScaler::kGreyAlpha> {
  static constexpr int64_t kBytes = 2;
  static uint32_t Grey(const uint8_t* p) { return p[0]; }
  static bool Visible(const uint8_t* p) { return p[1] >= 128; }
};
template <>
struct Pixel<GreyScaler::kMarkedGrey> {
  static constexpr int64_t kBytes = 1;
  static uint32_t Grey(const uint8_t* p) { return p[0]; }
  // A byte equal to the marker reads as transparent, which is why AddRow never writes a computed
  // grey of that value.
  static bool Visible(const uint8_t* p) { return p[0] != NF_GREY_TRANSPARENT; }
};

}  // namespace

void GreyScaler::Start(Format format, int32_t sourceWidth, int32_t sourceHeight, uint8_t* out,
                       int32_t width, int32_t height) {
  format_ = format;
  sourceWidth_ = sourceWidth;
  sourceHeight_ = sourceHeight;
  width_ = width;
  height_ = height;
  out_ = out;
  sourceRow_ = row_ = 0;
  covered_ = 0;
  // Start resets every field, so one scaler can be started again for another picture.
  columnEnd_.resize(static_cast<size_t>(width));
  for (int32_t x = 0; x < width; ++x) {
    columnEnd_[static_cast<size_t>(x)] = static_cast<int32_t>(SpanEnd(x, sourceWidth, width));
  }
  sums_.assign(static_cast<size_t>(width), 0);
  visible_.assign(static_cast<size_t>(width), 0);
}

template <GreyScaler::Format kFormat>
void GreyScaler::Accumulate(const uint8_t* row) {
  using P = Pixel<kFormat>;
  for (int32_t x = 0; x < width_; ++x) {
    const int64_t left = SpanBegin(x, sourceWidth_, width_);
    const uint8_t* pixel = row + left * P::kBytes;
    uint32_t sum = 0, visible = 0;
    // Transparent pixels add nothing, so the average is that of the visible pixels alone.
    for (int64_t sx = left; sx < columnEnd_[static_cast<size_t>(x)]; ++sx, pixel += P::kBytes) {
      if (!P::Visible(pixel)) continue;
      sum += P::Grey(pixel);
      ++visible;
    }
    sums_[static_cast<size_t>(x)] += sum;
    visible_[static_cast<size_t>(x)] += visible;
  }
}

void GreyScaler::AddRow(const uint8_t* row) {
  // Rows past the source's height, or after the last result row, are ignored.
  if (sourceRow_ >= sourceHeight_ || row_ >= height_) return;
  switch (format_) {
    case kRgba: Accumulate<kRgba>(row); break;
    case kGreyAlpha: Accumulate<kGreyAlpha>(row); break;
    case kMarkedGrey: Accumulate<kMarkedGrey>(row); break;
  }
  ++sourceRow_;
  ++covered_;
  // The result rows whose span ends with this source row (several when the picture grows).
  bool wrote = false;
  while (row_ < height_ && SpanEnd(row_, sourceHeight_, height_) == sourceRow_) {
    uint8_t* out = out_ + static_cast<int64_t>(row_) * width_;
    for (int32_t x = 0; x < width_; ++x) {
      const uint64_t columns = static_cast<uint64_t>(columnEnd_[static_cast<size_t>(x)] -
                                                     SpanBegin(x, sourceWidth_, width_));
      const uint32_t visible = visible_[static_cast<size_t>(x)];
      uint8_t grey = NF_GREY_TRANSPARENT;
      // The pixel shows only when at least half of the block's columns × covered_ pixels are
      // visible: a 2 × 2 block with 2 visible shows (4 ≥ 4), one with 1 visible does not. With
      // none visible the test fails, because columns and covered_ are at least 1, so the division
      // below never divides by zero.
      if (2u * uint64_t{visible} >= columns * covered_) {
        // Adding half the count rounds to the nearest grey: a sum of 301 over 2 pixels gives 151.
        grey = static_cast<uint8_t>((sums_[static_cast<size_t>(x)] + visible / 2) / visible);
        if (grey == NF_GREY_TRANSPARENT) grey = 0;  // the marker's neighbour: the same black
      }
      out[x] = grey;
    }
    ++row_;
    wrote = true;
  }
  // When shrinking, several source rows pile up before one result row is written. When growing,
  // one source row writes several result rows and is then dropped.
  if (wrote) {
    std::fill(sums_.begin(), sums_.end(), 0);
    std::fill(visible_.begin(), visible_.end(), 0);
    covered_ = 0;
  }
}

namespace {

void ScaleWhole(GreyScaler::Format format, int64_t bytesPerPixel, const uint8_t* source,
                int32_t sourceWidth, int32_t sourceHeight, uint8_t* out, int32_t width,
                int32_t height) {
  if (sourceWidth <= 0 || sourceHeight <= 0 || width <= 0 || height <= 0) return;
  GreyScaler scaler;
  scaler.Start(format, sourceWidth, sourceHeight, out, width, height);
  // Source rows lie back to back with no padding; the offset is computed in 64 bits.
  for (int64_t y = 0; y < sourceHeight; ++y) scaler.AddRow(source + y * sourceWidth * bytesPerPixel);
}

}  // namespace

void ScaleGreyAlpha(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight,
                    uint8_t* out, int32_t width, int32_t height) {
  ScaleWhole(GreyScaler::kGreyAlpha, 2, source, sourceWidth, sourceHeight, out, width, height);
}

void ScaleGrey(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, uint8_t* out,
               int32_t width, int32_t height) {
  ScaleWhole(GreyScaler::kMarkedGrey, 1, source, sourceWidth, sourceHeight, out, width, height);
}

int32_t SourceRowEnd(int32_t row, int32_t sourceHeight, int32_t height) {
  if (row <= 0 || height <= 0) return 0;
  // The band ends with result row row − 1, so its span's end is the answer. Example, 2 source rows
  // grown to 5: SourceRowEnd(3, 2, 5) is 1, so one source row makes three result rows final.
  return static_cast<int32_t>(SpanEnd(row - 1, sourceHeight, height));
}

}  // namespace nfkit::page
