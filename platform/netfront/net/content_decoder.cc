#include "platform/netfront/net/content_decoder.h"

#include <zlib.h>

#include "platform/netfront/http/text.h"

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

int64_t ContentDecoder::MemoryFor(Kind kind, size_t piece) {
  return kind == Kind::kIdentity ? 0 : kInflaterMemory + static_cast<int64_t>(piece);
}

ContentDecoder::ContentDecoder(Kind kind) : kind_(kind) {}

ContentDecoder::~ContentDecoder() = default;

ContentDecoder::Result ContentDecoder::Decode(const char* data, size_t length, Sink& sink) {
  if (kind_ == Kind::kIdentity) {
    room_ -= static_cast<int64_t>(length);
    return length == 0 || sink.Write(data, length) ? kOk : kStopped;
  }
  if (ended_ || length == 0) return kOk;
  if (stalled_) {
    held_.append(data, length);
    return Resume(sink);
  }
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
    if (const Result started = Start(); started != kOk) return started;
    if (kind_ == Kind::kDeflate) {
      if (const Result head = InflateOrHold(head_, headLength_, sink); head != kOk) return head;
      if (stalled_) {
        held_.append(reinterpret_cast<const char*>(bytes), length);
        return kOk;
      }
    }
  }
  return InflateOrHold(bytes, length, sink);
}

ContentDecoder::Result ContentDecoder::Resume(Sink& sink) {
  if (!stalled_) return kOk;
  auto bytes = reinterpret_cast<const unsigned char*>(held_.data()) + heldAt_;
  size_t length = held_.size() - heldAt_;
  const Result result = Inflate(bytes, length, sink);
  heldAt_ = held_.size() - length;
  if (!stalled_ || heldAt_ == held_.size()) {
    std::string().swap(held_);
    heldAt_ = 0;
  }
  return result;
}

ContentDecoder::Result ContentDecoder::Start() {
  inflater_.reset(new (std::nothrow) Inflater);
  if (!inflater_) return kNoMemory;
  int windowBits = 16 + MAX_WBITS;  // gzip
  if (kind_ == Kind::kDeflate) windowBits = IsZlibHeader(head_) ? MAX_WBITS : -MAX_WBITS;
  const int started = inflateInit2(&inflater_->stream, windowBits);
  if (started != Z_OK) return started == Z_MEM_ERROR ? kNoMemory : kCorrupt;
  inflater_->ready = true;
  return kOk;
}

ContentDecoder::Result ContentDecoder::InflateOrHold(const unsigned char* data, size_t length,
                                                     Sink& sink) {
  const Result result = Inflate(data, length, sink);
  if (result == kOk && stalled_ && length > 0) {
    held_.assign(reinterpret_cast<const char*>(data), length);
    heldAt_ = 0;
  }
  return result;
}

ContentDecoder::Result ContentDecoder::Inflate(const unsigned char*& data, size_t& length,
                                               Sink& sink) {
  z_stream& stream = inflater_->stream;
  stalled_ = false;
  for (;;) {
    if (ended_) {
      length = 0;  // what follows the end of the stream is not the body's
      outputWaits_ = false;
      return kOk;
    }
    if (length == 0 && !outputWaits_) return kOk;
    if (room_ <= 0) {
      stalled_ = true;
      return kOk;
    }
    // zlib counts in 32 bits: hand it at most 1 GB at a time.
    const auto piece = static_cast<uInt>(length < (1u << 30) ? length : (1u << 30));
    const auto out = static_cast<uInt>(room_ < static_cast<int64_t>(kOutputSize) ? room_
                                                                                  : kOutputSize);
    stream.next_in = const_cast<unsigned char*>(data);
    stream.avail_in = piece;
    stream.next_out = inflater_->output;
    stream.avail_out = out;
    const int result = inflate(&stream, Z_NO_FLUSH);
    const size_t consumed = piece - stream.avail_in;
    data += consumed;
    length -= consumed;
    if (result == Z_MEM_ERROR) return kNoMemory;
    if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) return kCorrupt;
    const size_t produced = out - stream.avail_out;
    room_ -= static_cast<int64_t>(produced);
    // A full output may leave decoded bytes inside zlib that come without further input.
    outputWaits_ = stream.avail_out == 0;
    if (produced > 0 && !sink.Write(reinterpret_cast<const char*>(inflater_->output), produced)) {
      return kStopped;
    }
    if (result == Z_STREAM_END) {
      ended_ = true;
    } else if (consumed == 0 && produced == 0) {
      // No progress: zlib needs input it does not have (Z_BUF_ERROR), which is all it can lack.
      outputWaits_ = false;
      if (length == 0) return kOk;
      return kCorrupt;
    }
  }
}

}  // namespace nfkit::net
