// Test helper: PNG files of every kind libpng writes (palette with transparency, grey with few
// bits, 16-bit samples, interlaced), made from one 8-bit RGBA picture.
#pragma once

#include <png.h>
#include <stdint.h>

#include <map>
#include <string>
#include <vector>

namespace nfkit::page::testing {

struct PngKind {
  const char* name;
  int colourType;  // PNG_COLOR_TYPE_*
  int bitDepth;
  bool interlaced;
};

namespace png_kinds_detail {
inline void Append(png_structp png, png_bytep data, size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}
inline void Flush(png_structp) {}
}  // namespace png_kinds_detail

// A PNG written into a string: `write(png, info)` sets its header and writes its rows; empty
// when libpng fails (it leaves `write` by longjmp).
template <class Write>
std::string WrittenPng(Write write) {
  std::string file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &file, png_kinds_detail::Append, png_kinds_detail::Flush);
  write(png, info);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return file;
}

// `rgba`: 4 bytes a pixel; a palette kind takes at most 256 colours. Grey kinds take the red sample (the picture is then grey), a 1-bit
// grey kind its top bit; a palette keeps each colour with its alpha (tRNS); 16-bit samples are
// the 8-bit ones times 257.
inline std::string PngOf(const PngKind& kind, int width, int height, const std::vector<uint8_t>& rgba) {
  return WrittenPng([&](png_structp png, png_infop info) {
  png_set_IHDR(png, info, width, height, kind.bitDepth, kind.colourType,
               kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  std::vector<png_byte> alphas;
  std::map<uint32_t, int> index;
  if (kind.colourType == PNG_COLOR_TYPE_PALETTE) {
    for (size_t i = 0; i < rgba.size(); i += 4) {
      const uint32_t key = rgba[i] << 24 | rgba[i + 1] << 16 | rgba[i + 2] << 8 | rgba[i + 3];
      if (index.count(key)) continue;
      index[key] = static_cast<int>(palette.size());
      palette.push_back(png_color{rgba[i], rgba[i + 1], rgba[i + 2]});
      alphas.push_back(rgba[i + 3]);
    }
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
  }
  png_write_info(png, info);
  const int channels = kind.colourType == PNG_COLOR_TYPE_RGBA ? 4
                       : kind.colourType == PNG_COLOR_TYPE_RGB ? 3
                       : kind.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
  std::vector<std::vector<png_byte>> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    std::vector<png_byte>& row = rows[static_cast<size_t>(y)];
    row.assign(static_cast<size_t>(width * channels * 2 + 1), 0);
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = &rgba[static_cast<size_t>(y * width + x) * 4];
      uint8_t samples[4] = {p[0], p[1], p[2], p[3]};
      if (kind.colourType == PNG_COLOR_TYPE_GRAY_ALPHA) samples[1] = p[3];
      if (kind.colourType == PNG_COLOR_TYPE_PALETTE) {
        samples[0] = static_cast<uint8_t>(index[p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3]]);
      }
      for (int c = 0; c < channels; ++c) {
        if (kind.bitDepth == 16) {
          row[static_cast<size_t>((x * channels + c) * 2)] = samples[c];
          row[static_cast<size_t>((x * channels + c) * 2 + 1)] = samples[c];
        } else if (kind.bitDepth == 1) {
          if (samples[c] & 0x80) row[static_cast<size_t>(x / 8)] |= static_cast<png_byte>(0x80 >> (x % 8));
        } else {
          row[static_cast<size_t>(x * channels + c)] = samples[c];
        }
      }
    }
  }
  std::vector<png_bytep> pointers;
  for (auto& row : rows) pointers.push_back(row.data());
  png_write_image(png, pointers.data());
  });
}

}  // namespace nfkit::page::testing
