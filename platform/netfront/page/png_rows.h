// A PNG file decoded a row at a time into a GreyScaler, so that no more than one row of the
// picture is held besides the grey copy it makes. libpng's own memory comes from the kit heap.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace nfkit::page {

class GreyScaler;

enum class RowDecode {
  kDone,
  kCorrupt,     // not a PNG of the size given, or broken
  kNoMemory,    // the kit heap could not hold libpng's buffers
  kInterlaced,  // its rows come in passes over the whole picture: decode it whole instead
};

// Whether the file starts as a PNG does.
bool LooksLikePng(const uint8_t* file, size_t size);

// `width` x `height` is the size the header gave. The scaler is started by the caller (kRgba).
RowDecode DecodePngRows(const uint8_t* file, size_t size, int32_t width, int32_t height,
                        GreyScaler* scaler);

}  // namespace nfkit::page
