// Image files decoded a row at a time into a GreyScaler, so that no more than a few rows of the
// picture are held besides the grey copy they make: PNG through libpng (its memory from the kit
// heap), JPEG through libjpeg (its memory bounded by an estimate the caller reserves).
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace nfkit::page {

class GreyScaler;

enum class RowDecode {
  kDone,
  kCorrupt,     // not a file of the size given, or broken
  kNoMemory,    // the kit heap could not hold the decoder's buffers
  kInterlaced,  // a PNG whose rows come in passes over the whole picture: decode it whole instead
};

// Whether the file starts as a PNG, or a JPEG, does.
bool LooksLikePng(const uint8_t* file, size_t size);
bool LooksLikeJpeg(const uint8_t* file, size_t size);

// The size a JPEG's header gives; false while the header has not all come, or is broken.
bool ReadJpegSize(const uint8_t* file, size_t size, int32_t* width, int32_t* height);

// `width` x `height` is the size the header gave. The scaler is started by the caller (kRgba).
RowDecode DecodePngRows(const uint8_t* file, size_t size, int32_t width, int32_t height,
                        GreyScaler* scaler);
RowDecode DecodeJpegRows(const uint8_t* file, size_t size, int32_t width, int32_t height,
                         GreyScaler* scaler);

}  // namespace nfkit::page
