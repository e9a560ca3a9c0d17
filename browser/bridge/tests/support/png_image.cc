/*
 * Builds a small grey PNG in memory from three chunks: an IHDR header, one zlib-compressed IDAT of
 * rows all holding the same byte, and an empty IEND. AppendWord writes each 32-bit value high byte
 * first, as PNG requires, and AppendChunk frames every chunk with its length and CRC.
 */
#include "browser/bridge/tests/support/png_image.h"

#include <zlib.h>

#include <vector>

namespace nfbridge::testing {
namespace {

void AppendWord(std::string& out, uint32_t word) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(word >> shift));
}

// The CRC covers the four type bytes and the data but not the length word, so the type and data
// are joined into body before hashing.
void AppendChunk(std::string& out, const char* type, const std::string& data) {
  AppendWord(out, static_cast<uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  out += body;
  AppendWord(out, static_cast<uint32_t>(
                      crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

std::string GreyPng(int width, int height, uint8_t level) {
  std::string header;
  AppendWord(header, static_cast<uint32_t>(width));
  AppendWord(header, static_cast<uint32_t>(height));
  header += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey, no interlace

  // Each row: filter byte 0, then the pixels.
  std::string rows;
  for (int y = 0; y < height; ++y) {
    rows.push_back('\0');
    rows.append(static_cast<size_t>(width), static_cast<char>(level));
  }
  // compressBound gives the worst-case size; compress then lowers packed_size to the real length,
  // which is what the IDAT chunk copies.
  uLongf packed_size = compressBound(static_cast<uLong>(rows.size()));
  std::vector<Bytef> packed(packed_size);
  compress(packed.data(), &packed_size, reinterpret_cast<const Bytef*>(rows.data()),
           static_cast<uLong>(rows.size()));

  std::string png("\x89PNG\r\n\x1a\n", 8);
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", std::string(reinterpret_cast<char*>(packed.data()), packed_size));
  AppendChunk(png, "IEND", "");
  return png;
}

}  // namespace nfbridge::testing
