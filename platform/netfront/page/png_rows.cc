#include "platform/netfront/page/row_decoders.h"

#include <png.h>
#include <setjmp.h>
#include <string.h>

#include <algorithm>
#include <new>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/include/port/nf_grey.h"
#include "platform/netfront/page/file_bytes.h"
#include "platform/netfront/page/grey_scaling.h"

namespace nfkit::page {
namespace {

// An interlaced PNG's seven passes each spread over the whole picture, so no row is whole before
// the last pass. Rather than hold the picture, each pixel is summed into its cell of a grid no
// larger than the copy nor the picture: a cell covers the source pixels that one pixel of the
// copy covers when the copy is smaller, and one source pixel otherwise.
class PassCells {
 public:
  // Null when the kit heap cannot hold the grid.
  static PassCells* Create(int32_t width, int32_t height, const GreyCopy& copy) {
    const int32_t across = std::min(width, copy.width), down = std::min(height, copy.height);
    const size_t cells = static_cast<size_t>(across) * static_cast<size_t>(down);
    void* block = Allocate(sizeof(PassCells) + cells * 2 * sizeof(uint32_t));
    if (block == nullptr) return nullptr;
    auto* sums = reinterpret_cast<uint32_t*>(static_cast<PassCells*>(block) + 1);
    memset(sums, 0, cells * 2 * sizeof(uint32_t));
    return new (block) PassCells(width, height, across, down, sums, sums + cells);
  }
  static void Destroy(PassCells* grid) { Free(grid); }

  // Adds the grey and visibility of source pixel (x, y). A cell's sum cannot overflow: it holds
  // at most the picture's pixels, fewer than 2^32 / 255.
  void Add(int64_t x, int64_t y, const png_byte* rgba) {
    const size_t cell = static_cast<size_t>(Cell(y, height_, down_) * across_ + Cell(x, width_, across_));
    if (rgba[3] < 128) return;
    sums_[cell] += GreyOfColour(rgba[0], rgba[1], rgba[2]);
    visible_[cell] += 1;
  }

  // Gives the scaler the cells a row at a time, through `row` (room for a row of cells): each
  // cell's average grey, or transparent when fewer than half of its pixels show (as the scaler
  // itself counts them), which the scaler brings to the copy's size.
  void Finish(uint8_t* row, const GreyCopy& copy, GreyScaler* scaler) const {
    scaler->Start(GreyScaler::kMarkedGrey, static_cast<int32_t>(across_), static_cast<int32_t>(down_),
                  copy.pixels, copy.width, copy.height);
    for (int64_t y = 0; y < down_; ++y) {
      const int64_t rows = Extent(y, height_, down_);
      for (int64_t x = 0; x < across_; ++x) {
        const size_t cell = static_cast<size_t>(y * across_ + x);
        const uint64_t shown = visible_[cell];
        uint8_t grey = NF_GREY_TRANSPARENT;
        if (2 * shown >= static_cast<uint64_t>(rows * Extent(x, width_, across_))) {
          grey = static_cast<uint8_t>((sums_[cell] + shown / 2) / shown);
          if (grey == NF_GREY_TRANSPARENT) grey = 0;  // the marker's neighbour: the same black
        }
        row[x] = grey;
      }
      scaler->AddRow(row);
    }
  }

 private:
  PassCells(int32_t width, int32_t height, int32_t across, int32_t down, uint32_t* sums,
            uint32_t* visible)
      : width_(width), height_(height), across_(across), down_(down), sums_(sums), visible_(visible) {}

  // The cell of `count` (at most `source`) that source position i falls in, and how many source
  // positions cell i covers: cell i starts at i * source / count, GreyScaler's spans.
  static int64_t Cell(int64_t i, int64_t source, int64_t count) {
    return ((i + 1) * count + source - 1) / source - 1;
  }
  static int64_t Extent(int64_t i, int64_t source, int64_t count) {
    return (i + 1) * source / count - i * source / count;
  }

  int64_t width_, height_, across_, down_;
  uint32_t* sums_;     // per cell: the greys of its visible pixels
  uint32_t* visible_;  // per cell: how many of its pixels show
};

// What libpng's callbacks share. Plain data only: libpng leaves by longjmp.
struct Reading {
  const FileBytes* file;
  size_t offset;
  bool outOfMemory;
  // Kept here, not in locals that longjmp may leave stale.
  png_bytep row;
  PassCells* cells;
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

// libpng gives each pass's pixels as rows of their own (no interlace handling asked for), which
// are summed into the cells where they lie. Called within Decode's setjmp.
RowDecode DecodePasses(png_structp png, int32_t width, int32_t height, const GreyCopy& copy,
                       GreyScaler* scaler, Reading* reading) {
  reading->cells = PassCells::Create(width, height, copy);
  if (reading->cells == nullptr) return RowDecode::kNoMemory;
  for (int pass = 0; pass < PNG_INTERLACE_ADAM7_PASSES; ++pass) {
    const png_uint_32 columns = PNG_PASS_COLS(static_cast<png_uint_32>(width), pass);
    const png_uint_32 rows = PNG_PASS_ROWS(static_cast<png_uint_32>(height), pass);
    if (columns == 0) continue;  // libpng skips a pass with no pixels
    for (png_uint_32 row = 0; row < rows; ++row) {
      png_read_row(png, reading->row, nullptr);
      const int64_t y = PNG_ROW_FROM_PASS_ROW(row, pass);
      for (png_uint_32 column = 0; column < columns; ++column) {
        reading->cells->Add(PNG_COL_FROM_PASS_COL(column, pass), y, reading->row + 4 * column);
      }
    }
  }
  reading->cells->Finish(reading->row, copy, scaler);
  PassCells::Destroy(reading->cells);
  reading->cells = nullptr;
  return RowDecode::kDone;
}

// Everything between setjmp and its longjmp is plain C: no object with a destructor lives there.
RowDecode Decode(png_structp png, png_infop info, int32_t width, int32_t height,
                 const GreyCopy& copy, GreyScaler* scaler, Reading* reading) {
  if (setjmp(png_jmpbuf(png))) {
    Free(reading->row);
    reading->row = nullptr;
    PassCells::Destroy(reading->cells);
    reading->cells = nullptr;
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
  RowDecode result = RowDecode::kDone;
  if (png_get_interlace_type(png, info) == PNG_INTERLACE_NONE) {
    scaler->Start(GreyScaler::kRgba, width, height, copy.pixels, copy.width, copy.height);
    for (int32_t y = 0; y < height; ++y) {
      png_read_row(png, reading->row, nullptr);
      scaler->AddRow(reading->row);
    }
  } else {
    result = DecodePasses(png, width, height, copy, scaler, reading);
  }
  Free(reading->row);
  reading->row = nullptr;
  return result;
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
  Reading reading{&file, 0, false, nullptr, nullptr};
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
