// Test helper: small image files made in memory (PNG and JPEG through stb_image_write, GIF by
// hand), each a picture the test can recognise on the screen.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace nfkit::page::testing {

// A grey picture: grey(x, y) for each pixel.
template <typename Grey>
std::vector<uint8_t> GreyPixels(int width, int height, Grey grey) {
  std::vector<uint8_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels.push_back(static_cast<uint8_t>(grey(x, y)));
  }
  return pixels;
}

inline void AppendTo(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

inline std::string Png(int width, int height, const std::vector<uint8_t>& grey) {
  std::string file;
  stbi_write_png_to_func(AppendTo, &file, width, height, 1, grey.data(), width);
  return file;
}

// Four bytes a pixel: red, green, blue, alpha.
inline std::string PngRgba(int width, int height, const std::vector<uint8_t>& rgba) {
  std::string file;
  stbi_write_png_to_func(AppendTo, &file, width, height, 4, rgba.data(), width * 4);
  return file;
}

inline std::string Jpeg(int width, int height, const std::vector<uint8_t>& grey) {
  std::string file;
  stbi_write_jpg_to_func(AppendTo, &file, width, height, 1, grey.data(), 95);
  return file;
}

// A GIF with a 256-grey palette. Its LZW stream starts over (clear code) before the code table
// would grow, so every code keeps 9 bits.
inline std::string Gif(int width, int height, const std::vector<uint8_t>& grey) {
  std::string file = "GIF89a";
  auto word = [&](int v) {
    file += static_cast<char>(v & 0xff);
    file += static_cast<char>(v >> 8);
  };
  word(width);
  word(height);
  file += static_cast<char>(0xF7);  // global palette of 256 entries
  file += '\0';
  file += '\0';
  for (int i = 0; i < 256; ++i) file.append(3, static_cast<char>(i));
  file += ',';
  word(0);
  word(0);
  word(width);
  word(height);
  file += '\0';
  file += static_cast<char>(8);  // minimum code size
  std::string codes;
  uint32_t bits = 0;
  int count = 0;
  auto emit = [&](int code) {
    bits |= static_cast<uint32_t>(code) << count;
    count += 9;
    while (count >= 8) {
      codes += static_cast<char>(bits & 0xff);
      bits >>= 8;
      count -= 8;
    }
  };
  int sinceClear = 0;
  emit(256);
  for (uint8_t pixel : grey) {
    if (sinceClear == 254) {
      emit(256);
      sinceClear = 0;
    }
    emit(pixel);
    ++sinceClear;
  }
  emit(257);
  if (count > 0) codes += static_cast<char>(bits & 0xff);
  for (size_t at = 0; at < codes.size(); at += 255) {
    const size_t n = std::min<size_t>(255, codes.size() - at);
    file += static_cast<char>(n);
    file += codes.substr(at, n);
  }
  file += '\0';
  file += ';';
  return file;
}

}  // namespace nfkit::page::testing
