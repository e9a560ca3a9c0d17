// Decoded pictures brought to the one-byte grey the screen is drawn from, at the size the page
// draws them: each pixel of the result is the average grey of the visible source pixels it covers,
// or transparent (NF_GREY_TRANSPARENT, grey_dither.h) when fewer than half of them are visible.
// At the source's own size every pixel keeps its grey, so nothing but the scaling changes what
// the screen shows.
#pragma once

#include <stdint.h>

namespace nfkit::page {

// Pixels of two bytes, grey and alpha (a pixel is visible when its alpha is at least 128), as
// stb_image gives them, whose grey is RGBToGray of the colour.
void ScaleGreyAlpha(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight,
                    uint8_t* out, int32_t width, int32_t height);
// Pixels of one byte, as ScaleGreyAlpha writes them (another size of the same picture).
void ScaleGrey(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, uint8_t* out,
               int32_t width, int32_t height);

// For rows revealed a band at a time: rows 0 .. row - 1 of the result are final once the source
// rows below SourceRowEnd(row, ...) are.
int32_t SourceRowEnd(int32_t row, int32_t sourceHeight, int32_t height);

}  // namespace nfkit::page
