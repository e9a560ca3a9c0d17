#include "platform/netfront/page/row_decoders.h"

#include <png.h>
#include <setjmp.h>
#include <string.h>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/page/file_bytes.h"
#include "platform/netfront/page/grey_scaling.h"

namespace nfkit::page {
namespace {

// What libpng's callbacks share. Plain data only: libpng leaves by longjmp.
struct Reading {
  const FileBytes* file;
  size_t offset;
  bool outOfMemory;
  png_bytep row;  // kept here, not in a local that longjmp may leave stale
};

png_voidp KitMalloc(png_structp png, png_alloc_size_t size) {
  void* block = Allocate(size);
  if (block == nullptr) static_cast<Reading*>(png_get_mem_ptr(png))->outOfMemory = true;
  return block;
}

void KitFree(png_structp, png_voidp block) { Free(block); }

void Read(png_structp png, png_bytep out, size_t length) {
  Reading* reading = static_cast<Reading*>(png_get_io_ptr(png));
  if (reading->file->Read(reading->offset, out, length) != length) png_error(png, "truncated");
  reading->offset += length;
}

void Fault(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void Warning(png_structp, png_const_charp) {}

// Everything between setjmp and its longjmp is plain C: no object with a destructor lives there.
RowDecode Decode(png_structp png, png_infop info, int32_t width, int32_t height,
                 const GreyCopy& copy, GreyScaler* scaler, Reading* reading) {
  if (setjmp(png_jmpbuf(png))) {
    Free(reading->row);
    reading->row = nullptr;
    return reading->outOfMemory ? RowDecode::kNoMemory : RowDecode::kCorrupt;
  }
  png_set_read_fn(png, reading, Read);
  // As lenient as browsers are: a wrong checksum or a benign fault does not lose the picture.
  png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
  png_set_benign_errors(png, 1);
  png_set_user_limits(png, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height));
  png_read_info(png, info);
  if (png_get_image_width(png, info) != static_cast<png_uint_32>(width) ||
      png_get_image_height(png, info) != static_cast<png_uint_32>(height)) {
    return RowDecode::kCorrupt;
  }
  if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) return RowDecode::kInterlaced;
  // Every kind of PNG as 8-bit red, green, blue and alpha, as stb_image reads them: palettes and
  // low depths expanded, tRNS as alpha, 16-bit samples cut to their high byte, no gamma applied.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) return RowDecode::kCorrupt;
  reading->row = static_cast<png_bytep>(Allocate(static_cast<size_t>(width) * 4));
  if (reading->row == nullptr) return RowDecode::kNoMemory;
  scaler->Start(GreyScaler::kRgba, width, height, copy.pixels, copy.width, copy.height);
  for (int32_t y = 0; y < height; ++y) {
    png_read_row(png, reading->row, nullptr);
    scaler->AddRow(reading->row);
  }
  Free(reading->row);
  reading->row = nullptr;
  return RowDecode::kDone;
}

}  // namespace

bool LooksLikePng(const uint8_t* file, size_t size) {
  return file != nullptr && size >= 8 && png_sig_cmp(file, 0, 8) == 0;
}

bool ReadPngSize(const uint8_t* file, size_t size, int32_t* width, int32_t* height) {
  if (!LooksLikePng(file, size) || size < 24 || memcmp(file + 12, "IHDR", 4) != 0) return false;
  const png_uint_32 across = png_get_uint_32(file + 16), down = png_get_uint_32(file + 20);
  if (across == 0 || down == 0 || across > INT32_MAX || down > INT32_MAX) return false;
  *width = static_cast<int32_t>(across);
  *height = static_cast<int32_t>(down);
  return true;
}

RowDecode DecodePngRows(const FileBytes& file, int32_t width, int32_t height, const GreyCopy& copy,
                        GreyScaler* scaler) {
  if (width <= 0 || height <= 0) return RowDecode::kCorrupt;
  Reading reading{&file, 0, false, nullptr};
  png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, Fault, Warning,
                                             &reading, KitMalloc, KitFree);
  if (png == nullptr) return RowDecode::kNoMemory;
  png_infop info = png_create_info_struct(png);
  RowDecode result = RowDecode::kNoMemory;
  if (info != nullptr) result = Decode(png, info, width, height, copy, scaler, &reading);
  png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
  return result;
}

}  // namespace nfkit::page
