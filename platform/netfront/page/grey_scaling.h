// Decoded pictures brought to the one-byte grey the screen is drawn from, at the size the page
// draws them: each pixel of the result is the average grey of the visible source pixels it covers,
// or transparent (NF_GREY_TRANSPARENT, grey_dither.h) when fewer than half of them are visible.
// At the source's own size every pixel keeps its grey, so nothing but the scaling changes what
// the screen shows. The grey of a colour is the port's RGBToGray.
//
//   GreyScaler scaler;
//   scaler.Start(GreyScaler::kRgba, 955, 758, out, 600, 476);   // out: 600 x 476 bytes
//   for (each source row, top to bottom) scaler.AddRow(row);       // rows of the result follow
#pragma once

#include <stdint.h>

#include <vector>

namespace nfkit::page {

class GreyScaler {
 public:
  enum Format {
    kRgba,       // red, green, blue, alpha (visible when alpha is at least 128)
    kGreyAlpha,  // grey, alpha
    kMarkedGrey  // one grey byte, NF_GREY_TRANSPARENT for a transparent pixel (another copy)
  };

  // Sizes are positive. The result's rows are written into `out` as the source rows come.
  void Start(Format format, int32_t sourceWidth, int32_t sourceHeight, uint8_t* out,
             int32_t width, int32_t height);
  // The next source row, of sourceWidth pixels.
  void AddRow(const uint8_t* row);
  // Rows of the result written so far.
  int32_t RowsDone() const { return row_; }

 private:
  template <Format kFormat>
  void Accumulate(const uint8_t* row);

  Format format_ = kRgba;
  int32_t sourceWidth_ = 0, sourceHeight_ = 0, width_ = 0, height_ = 0;
  uint8_t* out_ = nullptr;
  int32_t sourceRow_ = 0;  // rows added
  int32_t row_ = 0;        // rows of the result written
  std::vector<int32_t> columnEnd_;  // source column past each result column's span
  std::vector<uint32_t> sums_, visible_;
  uint32_t covered_ = 0;   // source rows in the sums
};

// The grey of a colour: the port's RGBToGray arithmetic, a grey colour kept as it is.
inline uint32_t GreyOfColour(uint32_t red, uint32_t green, uint32_t blue) {
  if (red == green && green == blue) return red;
  return (77u * red + 150u * green + 29u * blue) / 256u;
}

// The same, for a whole picture at once.
void ScaleGreyAlpha(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight,
                    uint8_t* out, int32_t width, int32_t height);
void ScaleGrey(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, uint8_t* out,
               int32_t width, int32_t height);

// For rows revealed a band at a time: rows 0 .. row - 1 of the result are final once the source
// rows below SourceRowEnd(row, ...) are.
int32_t SourceRowEnd(int32_t row, int32_t sourceHeight, int32_t height);

}  // namespace nfkit::page
