// Image files decoded a row at a time into a GreyScaler, so that no more than a few rows of the
// picture are held besides the grey copy they make: PNG through libpng (its memory from the kit
// heap; an interlaced one summed a pass at a time into cells no larger than the copy), JPEG
// through libjpeg (its memory bounded by an estimate reserved meanwhile), read from
// the file's blocks as they lie.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace nfkit::page {

class FileBytes;
class GreyScaler;

enum class RowDecode {
  kDone,
  kCorrupt,     // not a file of the size given, or broken
  kNoMemory,    // the kit heap could not hold the decoder's buffers
};

// The grey copy the rows make: `width` x `height` bytes at `pixels`.
struct GreyCopy {
  uint8_t* pixels;
  int32_t width, height;
};

// Whether the file starts as a PNG, or a JPEG, does.
bool LooksLikePng(const uint8_t* file, size_t size);
bool LooksLikeJpeg(const uint8_t* file, size_t size);

// The size a PNG's header (the first 24 bytes) gives; false when they are not those of a PNG.
bool ReadPngSize(const uint8_t* file, size_t size, int32_t* width, int32_t* height);
// The size a JPEG's header gives; false while the header has not all come, or is broken.
bool ReadJpegSize(const FileBytes& file, int32_t* width, int32_t* height);

// `width` x `height` is the size the header gave. Each starts the scaler itself, from the size of
// the rows it gives: libjpeg scales a JPEG down by 1/2, 1/4 or 1/8 as it decodes when the copy is
// that much smaller.
RowDecode DecodePngRows(const FileBytes& file, int32_t width, int32_t height, const GreyCopy& copy,
                        GreyScaler* scaler);
RowDecode DecodeJpegRows(const FileBytes& file, int32_t width, int32_t height,
                         const GreyCopy& copy, GreyScaler* scaler);

}  // namespace nfkit::page
