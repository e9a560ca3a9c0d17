// Writes the seeds of the image fuzz target into the folder given: each format and every kind of
// PNG (interlaced among them), each preceded by the four bytes of choices the target reads.
#include <stdio.h>

#include <string>
#include <vector>

#include "platform/netfront/page/tests/page_image_files.h"
#include "platform/netfront/page/tests/png_kinds.h"

using namespace nfkit::page::testing;

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  // 60 colours, so that a palette holds them; every fifth transparent.
  std::vector<uint8_t> rgba;
  for (int i = 0; i < 24 * 16; ++i) {
    const int c = i % 60;
    rgba.insert(rgba.end(), {static_cast<uint8_t>(c * 7), static_cast<uint8_t>(c * 3),
                             static_cast<uint8_t>(255 - c), static_cast<uint8_t>(c % 5 ? 255 : 0)});
  }
  const auto grey = GreyPixels(24, 16, [](int x, int y) { return (x * 11 + y * 5) % 256; });
  const std::vector<std::pair<std::string, std::string>> files = {
      {"grey.png", Png(24, 16, grey)},
      {"grey.jpg", Jpeg(24, 16, grey)},
      {"grey.gif", Gif(24, 16, grey)},
      {"palette.png", PngOf({"", PNG_COLOR_TYPE_PALETTE, 8, false}, 24, 16, rgba)},
      {"rgba16.png", PngOf({"", PNG_COLOR_TYPE_RGBA, 16, false}, 24, 16, rgba)},
      {"interlaced.png", PngOf({"", PNG_COLOR_TYPE_RGBA, 8, true}, 24, 16, rgba)},
  };
  const std::string choices[] = {std::string("\x10\x40\x40\x00", 4), std::string("\x01\x81\x82\x01", 4)};
  int written = 0;
  for (const auto& [name, file] : files) {
    for (size_t c = 0; c < 2; ++c) {
      const std::string path = std::string(argv[1]) + "/" + std::to_string(c) + "-" + name;
      FILE* out = fopen(path.c_str(), "wb");
      if (out == nullptr) return 1;
      const std::string seed = choices[c] + file;
      written += fwrite(seed.data(), 1, seed.size(), out) == seed.size();
      fclose(out);
    }
  }
  return written == 12 ? 0 : 1;
}
