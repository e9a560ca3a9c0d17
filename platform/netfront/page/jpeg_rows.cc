#include <setjmp.h>
#include <algorithm>
#include <stdio.h>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/page/file_bytes.h"
#include "platform/netfront/page/grey_scaling.h"
#include "platform/netfront/page/row_decoders.h"

namespace nfkit::page {
namespace {

// libjpeg leaves by longjmp: the state it shares with us is plain data, and no object with a
// destructor lives between a setjmp and its longjmp.
struct Jpeg {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  jpeg_source_mgr source;
  const FileBytes* file;
  size_t next;  // the offset of the file's next block to give libjpeg
  jmp_buf fault;
  bool created;
  uint8_t* row;
};

Jpeg* JpegOf(j_decompress_ptr info) { return reinterpret_cast<Jpeg*>(info); }

void Fault(j_common_ptr common) {
  longjmp(JpegOf(reinterpret_cast<j_decompress_ptr>(common))->fault, 1);
}
void Quiet(j_common_ptr, int) {}
void QuietOutput(j_common_ptr) {}

// The file's blocks given to libjpeg one after the other; past its end, an end-of-image marker
// as libjpeg's own memory source gives (a truncated file shows what came of it).
const JOCTET kEnd[] = {0xFF, JPEG_EOI};
void StartSource(j_decompress_ptr) {}
boolean NextBlock(j_decompress_ptr info) {
  Jpeg* jpeg = JpegOf(info);
  size_t available = 0;
  const uint8_t* block = jpeg->file->Span(jpeg->next, &available);
  if (block == nullptr) {
    WARNMS(info, JWRN_JPEG_EOF);
    block = kEnd;
    available = sizeof(kEnd);
  }
  jpeg->next += block == kEnd ? 0 : available;
  jpeg->source.next_input_byte = block;
  jpeg->source.bytes_in_buffer = available;
  return TRUE;
}
void Skip(j_decompress_ptr info, long count) {
  Jpeg* jpeg = JpegOf(info);
  if (count <= 0) return;
  size_t left = static_cast<size_t>(count);
  while (left > jpeg->source.bytes_in_buffer) {
    left -= jpeg->source.bytes_in_buffer;
    NextBlock(info);
    if (jpeg->source.next_input_byte == kEnd) return;  // past the end: the marker stays
  }
  jpeg->source.next_input_byte += left;
  jpeg->source.bytes_in_buffer -= left;
}
void EndSource(j_decompress_ptr) {}

// Reads the header into `jpeg`, choosing 8-bit RGBA out (CMYK as it is, made RGBA row by row).
bool ReadHeader(Jpeg* jpeg, const FileBytes& file) {
  jpeg->info.err = jpeg_std_error(&jpeg->errors);
  jpeg->errors.error_exit = Fault;
  jpeg->errors.emit_message = Quiet;
  jpeg->errors.output_message = QuietOutput;
  if (setjmp(jpeg->fault)) return false;
  jpeg_create_decompress(&jpeg->info);
  jpeg->created = true;
  jpeg->file = &file;
  jpeg->next = 0;
  jpeg->source.init_source = StartSource;
  jpeg->source.fill_input_buffer = NextBlock;
  jpeg->source.skip_input_data = Skip;
  jpeg->source.resync_to_restart = jpeg_resync_to_restart;
  jpeg->source.term_source = EndSource;
  jpeg->source.next_input_byte = nullptr;
  jpeg->source.bytes_in_buffer = 0;
  jpeg->info.src = &jpeg->source;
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

RowDecode ReadRows(Jpeg* jpeg, const GreyCopy& copy, GreyScaler* scaler) {
  if (setjmp(jpeg->fault)) {
    const int code = jpeg->errors.msg_code;
    return code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE ? RowDecode::kNoMemory
                                                                       : RowDecode::kCorrupt;
  }
  const JDIMENSION outWidth = jpeg->info.output_width, outHeight = jpeg->info.output_height;
  jpeg_start_decompress(&jpeg->info);
  if (jpeg->info.output_width != outWidth || jpeg->info.output_height != outHeight ||
      jpeg->info.output_components != 4 || outWidth > INT32_MAX || outHeight > INT32_MAX) {
    return RowDecode::kCorrupt;
  }
  const auto width = static_cast<int32_t>(outWidth);
  jpeg->row = static_cast<uint8_t*>(Allocate(static_cast<size_t>(width) * 4));
  if (jpeg->row == nullptr) return RowDecode::kNoMemory;
  scaler->Start(GreyScaler::kRgba, width, static_cast<int32_t>(outHeight), copy.pixels, copy.width,
                copy.height);
  const bool cmyk = jpeg->info.out_color_space == JCS_CMYK;
  while (jpeg->info.output_scanline < jpeg->info.output_height) {
    JSAMPROW rows[1] = {jpeg->row};
    if (jpeg_read_scanlines(&jpeg->info, rows, 1) != 1) return RowDecode::kCorrupt;
    if (cmyk) CmykToRgba(jpeg->row, width);
    scaler->AddRow(jpeg->row);
  }
  return RowDecode::kDone;
}

// What libjpeg holds while it decodes (after jpeg_calc_output_dimensions): a few rows of blocks
// at the width and scale it gives (its main buffer's row groups with their context, the
// upsampled rows), for a file of one scan; for one of several (progressive), the whole
// picture's coefficients, 128 bytes a block of 8 x 8 samples at the file's own size whatever the
// scale.
int64_t WorkingBytes(const jpeg_decompress_struct& info) {
  const int64_t rows = int64_t{info.output_width} * info.num_components * info.max_v_samp_factor *
                       info.min_DCT_scaled_size * 4;
  int64_t coefficients = 0;
  if (jpeg_has_multiple_scans(const_cast<jpeg_decompress_struct*>(&info))) {
    for (int i = 0; i < info.num_components; ++i) {
      const jpeg_component_info& component = info.comp_info[i];
      const int64_t across = (int64_t{component.width_in_blocks} + component.h_samp_factor - 1) /
                             component.h_samp_factor * component.h_samp_factor;
      const int64_t down = (int64_t{component.height_in_blocks} + component.v_samp_factor - 1) /
                           component.v_samp_factor * component.v_samp_factor;
      coefficients += across * down * static_cast<int64_t>(sizeof(JBLOCK));
    }
  }
  return rows + coefficients + (256 << 10);
}

// The smallest of libjpeg's scales (1/8, 1/4, 1/2, 1) that still gives the copy every pixel it
// shows: the rows then come at about the copy's size, and the scaler only evens out the rest.
bool ScaleChosen(Jpeg* jpeg, const GreyCopy& copy) {
  if (setjmp(jpeg->fault)) return false;
  jpeg_decompress_struct* info = &jpeg->info;
  info->scale_num = 1;
  for (unsigned denom = 8; denom >= 1; denom /= 2) {
    info->scale_denom = denom;
    jpeg_calc_output_dimensions(info);
    if (info->output_width >= static_cast<JDIMENSION>(copy.width) &&
        info->output_height >= static_cast<JDIMENSION>(copy.height)) {
      break;
    }
  }
  return true;
}

}  // namespace

bool LooksLikeJpeg(const uint8_t* file, size_t size) {
  return file != nullptr && size >= 3 && file[0] == 0xFF && file[1] == 0xD8 && file[2] == 0xFF;
}

bool ReadJpegSize(const FileBytes& file, int32_t* width, int32_t* height) {
  Jpeg jpeg{};
  const bool read = ReadHeader(&jpeg, file);
  if (read) {
    *width = static_cast<int32_t>(std::min<JDIMENSION>(jpeg.info.image_width, INT32_MAX));
    *height = static_cast<int32_t>(std::min<JDIMENSION>(jpeg.info.image_height, INT32_MAX));
  }
  Destroy(&jpeg);
  return read;
}

RowDecode DecodeJpegRows(const FileBytes& file, int32_t width, int32_t height,
                         const GreyCopy& copy, GreyScaler* scaler) {
  Jpeg jpeg{};
  RowDecode result = RowDecode::kCorrupt;
  if (ReadHeader(&jpeg, file) && jpeg.info.image_width == static_cast<JDIMENSION>(width) &&
      jpeg.info.image_height == static_cast<JDIMENSION>(height) && ScaleChosen(&jpeg, copy)) {
    // libjpeg's own memory is not the kit's: its estimate is held on the kit heap meanwhile, and
    // libjpeg is kept within it.
    Reservation working;
    const int64_t bytes = WorkingBytes(jpeg.info);
    if (!working.Resize(bytes)) {
      result = RowDecode::kNoMemory;
    } else {
      jpeg.info.mem->max_memory_to_use = static_cast<long>(bytes);
      result = ReadRows(&jpeg, copy, scaler);
    }
  }
  Destroy(&jpeg);
  return result;
}

}  // namespace nfkit::page
