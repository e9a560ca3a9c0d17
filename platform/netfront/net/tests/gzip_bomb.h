// Small gzip bodies that inflate to a great many bytes, for tests and benchmarks, made in a
// moment: one deflate block of a megabyte of the fill byte is compressed once and repeated (each
// copy only reaches back into bytes that are the fill byte too), then ended.
//
//   std::string body = nfkit::testing::GzipBomb("<title>t</title>", ' ', 1 << 30);  // ~1 MB
#pragma once

#include <stdint.h>
#include <zlib.h>

#include <string>

namespace nfkit::testing {

// A gzip member of `prefix` followed by `count` bytes of `fill` (`count` a multiple of 1 MiB).
inline std::string GzipBomb(const std::string& prefix, char fill, uint64_t count) {
  constexpr uInt kBlock = 1 << 20;
  const std::string block(kBlock, fill);
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
  // Each call's input goes whole and is followed by a full flush: byte-aligned and independent.
  auto deflated = [&](const std::string& input, int flush) {
    std::string out(deflateBound(&stream, input.size()) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, flush);
    out.resize(out.size() - stream.avail_out);
    return out;
  };
  const std::string head = deflated(prefix, Z_FULL_FLUSH);
  const std::string repeated = deflated(block, Z_FULL_FLUSH);
  const std::string end = deflated(std::string(), Z_FINISH);
  deflateEnd(&stream);

  const uLong blockCrc = crc32(0, reinterpret_cast<const Bytef*>(block.data()), kBlock);
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(prefix.data()), static_cast<uInt>(prefix.size()));
  std::string gzip("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
  gzip += head;
  for (uint64_t done = 0; done < count; done += kBlock) {
    gzip += repeated;
    crc = crc32_combine(crc, blockCrc, kBlock);
  }
  gzip += end;
  const uint64_t length = prefix.size() + count;
  for (int shift = 0; shift < 32; shift += 8) gzip += static_cast<char>((crc >> shift) & 0xFF);
  for (int shift = 0; shift < 32; shift += 8) gzip += static_cast<char>((length >> shift) & 0xFF);
  return gzip;
}

}  // namespace nfkit::testing
