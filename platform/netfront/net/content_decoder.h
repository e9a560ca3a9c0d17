// Undoing the Content-Encoding of a response body as its bytes arrive, through zlib.
//
//   ContentDecoder decoder(ContentDecoder::KindOf("gzip"));
//   decoder.Decode(data, length, sink);   // sink.Write(...) with the decoded bytes, in pieces
//
// "gzip" (and "x-gzip") and "deflate" are decoded; "deflate" is the zlib format, but the raw
// deflate data that some servers send under that name is read too. Any other encoding, and
// none, passes through unchanged.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string_view>

namespace nfkit::net {

class ContentDecoder {
 public:
  enum class Kind { kIdentity, kGzip, kDeflate };

  class Sink {
   public:
    virtual ~Sink() = default;
    // Decoded bytes; false stops the decoding (Decode then returns kStopped).
    virtual bool Write(const char* data, size_t length) = 0;
  };

  enum Result { kOk, kCorrupt, kStopped, kNoMemory };

  // The kind for a Content-Encoding value (no case, blanks around it ignored).
  static Kind KindOf(std::string_view contentEncoding);
  // Bytes of the kit heap a decoder of the kind holds while it works.
  static int64_t MemoryFor(Kind kind);

  explicit ContentDecoder(Kind kind);
  ~ContentDecoder();
  ContentDecoder(const ContentDecoder&) = delete;
  ContentDecoder& operator=(const ContentDecoder&) = delete;

  Kind kind() const { return kind_; }
  // Decodes the next bytes of the body. Bytes after the end of a compressed stream are ignored.
  Result Decode(const char* data, size_t length, Sink& sink);

 private:
  struct Inflater;
  Result Start(Sink& sink);
  Result Inflate(const unsigned char* data, size_t length, Sink& sink);

  Kind kind_;
  std::unique_ptr<Inflater> inflater_;
  unsigned char head_[2] = {};  // "deflate": the first two bytes, held until the format is known
  size_t headLength_ = 0;
  bool ended_ = false;
};

}  // namespace nfkit::net
