#include "platform/netfront/net/content_decoder.h"

#include <zlib.h>

#include "platform/netfront/net/text.h"

namespace nfkit::net {
namespace {

constexpr size_t kOutputSize = 16 * 1024;
// zlib's state with a 32 KB window, and the output buffer.
constexpr int64_t kInflaterMemory = 8 * 1024 + 32 * 1024 + kOutputSize;

// RFC 1950: a zlib stream starts with the method 8 and a check that makes the first two bytes,
// read as a big-endian number, a multiple of 31.
bool IsZlibHeader(const unsigned char head[2]) {
  return (head[0] & 0x0f) == 8 && ((head[0] << 8) | head[1]) % 31 == 0;
}

}  // namespace

struct ContentDecoder::Inflater {
  z_stream stream{};
  bool ready = false;
  unsigned char output[kOutputSize];

  ~Inflater() {
    if (ready) inflateEnd(&stream);
  }
};

ContentDecoder::Kind ContentDecoder::KindOf(std::string_view contentEncoding) {
  const std::string_view value = TrimBlanks(contentEncoding);
  if (EqualsNoCase(value, "gzip") || EqualsNoCase(value, "x-gzip")) return Kind::kGzip;
  if (EqualsNoCase(value, "deflate")) return Kind::kDeflate;
  return Kind::kIdentity;
}

int64_t ContentDecoder::MemoryFor(Kind kind) {
  return kind == Kind::kIdentity ? 0 : kInflaterMemory;
}

ContentDecoder::ContentDecoder(Kind kind) : kind_(kind) {}

ContentDecoder::~ContentDecoder() = default;

ContentDecoder::Result ContentDecoder::Decode(const char* data, size_t length, Sink& sink) {
  if (kind_ == Kind::kIdentity) {
    return length == 0 || sink.Write(data, length) ? kOk : kStopped;
  }
  if (ended_) return kOk;
  auto bytes = reinterpret_cast<const unsigned char*>(data);
  if (!inflater_) {
    // A deflate body says by its first two bytes whether it is wrapped the zlib way.
    if (kind_ == Kind::kDeflate) {
      while (headLength_ < 2 && length > 0) {
        head_[headLength_++] = *bytes++;
        --length;
      }
      if (headLength_ < 2) return kOk;
    }
    if (const Result started = Start(sink); started != kOk) return started;
  }
  return Inflate(bytes, length, sink);
}

ContentDecoder::Result ContentDecoder::Start(Sink& sink) {
  inflater_.reset(new (std::nothrow) Inflater);
  if (!inflater_) return kNoMemory;
  int windowBits = 16 + MAX_WBITS;  // gzip
  if (kind_ == Kind::kDeflate) windowBits = IsZlibHeader(head_) ? MAX_WBITS : -MAX_WBITS;
  const int started = inflateInit2(&inflater_->stream, windowBits);
  if (started != Z_OK) return started == Z_MEM_ERROR ? kNoMemory : kCorrupt;
  inflater_->ready = true;
  if (kind_ == Kind::kDeflate) return Inflate(head_, headLength_, sink);
  return kOk;
}

ContentDecoder::Result ContentDecoder::Inflate(const unsigned char* data, size_t length,
                                               Sink& sink) {
  z_stream& stream = inflater_->stream;
  while (length > 0 && !ended_) {
    // zlib counts in 32 bits: hand it at most 1 GB at a time.
    const uInt piece = static_cast<uInt>(length < (1u << 30) ? length : (1u << 30));
    stream.next_in = const_cast<unsigned char*>(data);
    stream.avail_in = piece;
    do {
      stream.next_out = inflater_->output;
      stream.avail_out = kOutputSize;
      const int result = inflate(&stream, Z_NO_FLUSH);
      if (result == Z_MEM_ERROR) return kNoMemory;
      if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) return kCorrupt;
      const size_t produced = kOutputSize - stream.avail_out;
      if (produced > 0 && !sink.Write(reinterpret_cast<const char*>(inflater_->output), produced)) {
        return kStopped;
      }
      if (result == Z_STREAM_END) {
        ended_ = true;
        break;
      }
      if (result == Z_BUF_ERROR) break;  // needs more input
    } while (stream.avail_in > 0 || stream.avail_out == 0);
    data += piece;
    length -= piece;
  }
  return kOk;
}

}  // namespace nfkit::net
