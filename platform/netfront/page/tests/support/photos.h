// Test helper: photo-like pictures written into memory with libpng and libjpeg, large enough that
// their files are not tiny (a smooth light scene with grain in every pixel), and with a dark
// block a test can find on the screen at any scale: the top left quarter of the picture.
//
//   const Photo photo{3000, 2250};
//   std::string png = PhotoPng(photo), jpeg = PhotoJpeg(photo, /*progressive=*/false);
//   if (photo.Dark(x, y)) ...   // where the picture is dark
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <jpeglib.h>  // after stddef.h and stdio.h, which it needs

#include "platform/netfront/page/tests/png_kinds.h"

#include <string>
#include <vector>

namespace nfkit::testing {

struct Photo {
  int32_t width = 0, height = 0;

  // The top left quarter is dark (greys below 48), the rest light (above 150).
  bool Dark(int64_t x, int64_t y) const { return 2 * x < width && 2 * y < height; }

  // One row of red, green, blue: a slow gradient, a tint, patches of a few pixels (leaves,
  // stones) and grain that changes in every pixel.
  void Row(int32_t y, uint8_t* rgb) const {
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t patch = Hash(static_cast<uint32_t>(x / 5), static_cast<uint32_t>(y / 4));
      const uint32_t grain = Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y) + 0x9e3779b9u);
      const int base = Dark(x, y) ? 8 + static_cast<int>(20 * int64_t{x} / width)
                                  : 170 + static_cast<int>(40 * int64_t{y} / height);
      const int shade = static_cast<int>(patch % 25) - 12;
      for (int c = 0; c < 3; ++c) {
        const int value = base + shade + static_cast<int>(grain % 9) - 4 + (c == 2 ? 6 : 0);
        rgb[3 * x + c] = static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
      }
    }
  }

 private:
  static uint32_t Hash(uint32_t x, uint32_t y) {
    uint32_t h = x * 2654435761u ^ y * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
  }
};

// An 8-bit RGB PNG of the photo, interlaced (Adam7) when asked.
inline std::string PhotoPng(const Photo& photo, bool interlaced = false) {
  return page::testing::WrittenPng([&](png_structp png, png_infop info) {
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, static_cast<png_uint_32>(photo.width),
                 static_cast<png_uint_32>(photo.height), 8, PNG_COLOR_TYPE_RGB,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(static_cast<size_t>(photo.width) * 3);
    const int passes = interlaced ? png_set_interlace_handling(png) : 1;
    for (int pass = 0; pass < passes; ++pass) {
      for (int32_t y = 0; y < photo.height; ++y) {
        photo.Row(y, row.data());
        png_write_row(png, row.data());
      }
    }
  });
}

// A JPEG of the photo (4:2:0, quality 75), baseline or progressive.
inline std::string PhotoJpeg(const Photo& photo, bool progressive) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(photo.width);
  info.image_height = static_cast<JDIMENSION>(photo.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 75, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(photo.width) * 3);
  while (info.next_scanline < info.image_height) {
    photo.Row(static_cast<int32_t>(info.next_scanline), row.data());
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string file(reinterpret_cast<const char*>(out), size);
  free(out);
  return file;
}

}  // namespace nfkit::testing
