#include <setjmp.h>
#include <algorithm>
#include <stdio.h>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/page/grey_scaling.h"
#include "platform/netfront/page/row_decoders.h"

namespace nfkit::page {
namespace {

// libjpeg leaves by longjmp: the state it shares with us is plain data, and no object with a
// destructor lives between a setjmp and its longjmp.
struct Jpeg {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  jmp_buf fault;
  bool created;
  uint8_t* row;
};

void Fault(j_common_ptr common) {
  longjmp(reinterpret_cast<Jpeg*>(reinterpret_cast<jpeg_decompress_struct*>(common))->fault, 1);
}
void Quiet(j_common_ptr, int) {}
void QuietOutput(j_common_ptr) {}

// Reads the header into `jpeg`, choosing 8-bit RGBA out (CMYK as it is, made RGBA row by row).
bool ReadHeader(Jpeg* jpeg, const uint8_t* file, size_t size) {
  jpeg->info.err = jpeg_std_error(&jpeg->errors);
  jpeg->errors.error_exit = Fault;
  jpeg->errors.emit_message = Quiet;
  jpeg->errors.output_message = QuietOutput;
  if (setjmp(jpeg->fault)) return false;
  jpeg_create_decompress(&jpeg->info);
  jpeg->created = true;
  jpeg_mem_src(&jpeg->info, file, static_cast<unsigned long>(size));
  if (jpeg_read_header(&jpeg->info, TRUE) != JPEG_HEADER_OK) return false;
  const J_COLOR_SPACE space = jpeg->info.jpeg_color_space;
  jpeg->info.out_color_space = space == JCS_CMYK || space == JCS_YCCK ? JCS_CMYK : JCS_EXT_RGBA;
  return true;
}

void Destroy(Jpeg* jpeg) {
  Free(jpeg->row);
  jpeg->row = nullptr;
  if (jpeg->created) jpeg_destroy_decompress(&jpeg->info);
  jpeg->created = false;
}

// Adobe's CMYK, stored inverted as Adobe's programs write it: each colour is its ink times black.
void CmykToRgba(uint8_t* row, int32_t width) {
  for (int32_t x = 0; x < width; ++x, row += 4) {
    const uint32_t black = row[3];
    row[0] = static_cast<uint8_t>(row[0] * black / 255);
    row[1] = static_cast<uint8_t>(row[1] * black / 255);
    row[2] = static_cast<uint8_t>(row[2] * black / 255);
    row[3] = 255;
  }
}

RowDecode ReadRows(Jpeg* jpeg, int32_t width, int32_t height, GreyScaler* scaler) {
  if (setjmp(jpeg->fault)) {
    const int code = jpeg->errors.msg_code;
    return code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE ? RowDecode::kNoMemory
                                                                       : RowDecode::kCorrupt;
  }
  jpeg_start_decompress(&jpeg->info);
  if (jpeg->info.output_width != static_cast<JDIMENSION>(width) ||
      jpeg->info.output_height != static_cast<JDIMENSION>(height) ||
      jpeg->info.output_components != 4) {
    return RowDecode::kCorrupt;
  }
  jpeg->row = static_cast<uint8_t*>(Allocate(static_cast<size_t>(width) * 4));
  if (jpeg->row == nullptr) return RowDecode::kNoMemory;
  const bool cmyk = jpeg->info.out_color_space == JCS_CMYK;
  while (jpeg->info.output_scanline < jpeg->info.output_height) {
    JSAMPROW rows[1] = {jpeg->row};
    if (jpeg_read_scanlines(&jpeg->info, rows, 1) != 1) return RowDecode::kCorrupt;
    if (cmyk) CmykToRgba(jpeg->row, width);
    scaler->AddRow(jpeg->row);
  }
  return RowDecode::kDone;
}

// What libjpeg holds while it decodes: a few rows of blocks for a file of one scan; the whole
// picture's coefficients (two bytes a sample) for one of several (progressive).
int64_t WorkingBytes(const jpeg_decompress_struct& info) {
  const int64_t samples = int64_t{info.image_width} * info.num_components;
  if (jpeg_has_multiple_scans(const_cast<jpeg_decompress_struct*>(&info))) {
    return samples * info.image_height * 2 + (256 << 10);
  }
  return samples * 16 * info.max_v_samp_factor * 2 + (256 << 10);
}

}  // namespace

bool LooksLikeJpeg(const uint8_t* file, size_t size) {
  return file != nullptr && size >= 3 && file[0] == 0xFF && file[1] == 0xD8 && file[2] == 0xFF;
}

bool ReadJpegSize(const uint8_t* file, size_t size, int32_t* width, int32_t* height) {
  Jpeg jpeg{};
  const bool read = ReadHeader(&jpeg, file, size);
  if (read) {
    *width = static_cast<int32_t>(std::min<JDIMENSION>(jpeg.info.image_width, INT32_MAX));
    *height = static_cast<int32_t>(std::min<JDIMENSION>(jpeg.info.image_height, INT32_MAX));
  }
  Destroy(&jpeg);
  return read;
}

RowDecode DecodeJpegRows(const uint8_t* file, size_t size, int32_t width, int32_t height,
                         GreyScaler* scaler) {
  Jpeg jpeg{};
  RowDecode result = RowDecode::kCorrupt;
  if (ReadHeader(&jpeg, file, size) && jpeg.info.image_width == static_cast<JDIMENSION>(width) &&
      jpeg.info.image_height == static_cast<JDIMENSION>(height)) {
    // libjpeg's own memory is not the kit's: its estimate is held on the kit heap meanwhile, and
    // libjpeg is kept within it.
    Reservation working;
    const int64_t bytes = WorkingBytes(jpeg.info);
    if (!working.Resize(bytes)) {
      result = RowDecode::kNoMemory;
    } else {
      jpeg.info.mem->max_memory_to_use = static_cast<long>(bytes);
      result = ReadRows(&jpeg, width, height, scaler);
    }
  }
  Destroy(&jpeg);
  return result;
}

}  // namespace nfkit::page
