// Undoing the Content-Encoding of a response body as its bytes arrive, through zlib.
//
//   ContentDecoder decoder(ContentDecoder::KindOf("gzip"));
//   decoder.SetRoom(64 * 1024);           // what it may produce before it holds its input
//   decoder.Decode(data, length, sink);   // sink.Write(...) with the decoded bytes, in pieces
//   while (decoder.Holding()) { decoder.SetRoom(...); decoder.Resume(sink); }   // later passes
//
// "gzip" (and "x-gzip") and "deflate" are decoded; "deflate" is the zlib format, but the raw
// deflate data that some servers send under that name is read too. Any other encoding, and
// none, passes through unchanged.
//
// A few compressed bytes may stand for a thousand times as many decoded ones: the decoder never
// produces more than its room, and keeps the input it could not decode yet (at most what it was
// given since it began to hold, so a caller that gives it nothing more while it holds bounds that
// by one piece).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>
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
  // Bytes of the kit heap a decoder of the kind holds while it works, with input it holds of
  // one piece of at most `piece` bytes.
  static int64_t MemoryFor(Kind kind, size_t piece);

  explicit ContentDecoder(Kind kind);
  ~ContentDecoder();
  ContentDecoder(const ContentDecoder&) = delete;
  ContentDecoder& operator=(const ContentDecoder&) = delete;

  Kind kind() const { return kind_; }
  // Decoded bytes the decoder may still produce (no limit until set); each byte it produces
  // counts against it. An unchanged body ("identity") is never held.
  void SetRoom(int64_t bytes) { room_ = bytes; }
  int64_t Room() const { return room_; }
  // Decodes the next bytes of the body as far as the room allows, and holds the rest (behind
  // what it holds already). Bytes after the end of a compressed stream are ignored.
  Result Decode(const char* data, size_t length, Sink& sink);
  // Decodes what it holds as far as the room allows.
  Result Resume(Sink& sink);
  // It holds input, or output zlib has not given yet: Resume has work once there is room.
  bool Holding() const { return stalled_; }

 private:
  struct Inflater;
  Result Start();
  // Inflates from `data` while there is room: `data` and `length` are left at what it did not
  // take, and stalled_ says whether it stopped for want of room.
  Result Inflate(const unsigned char*& data, size_t& length, Sink& sink);
  // Inflates, and keeps what the room left over.
  Result InflateOrHold(const unsigned char* data, size_t length, Sink& sink);

  Kind kind_;
  std::unique_ptr<Inflater> inflater_;
  unsigned char head_[2] = {};  // "deflate": the first two bytes, held until the format is known
  size_t headLength_ = 0;
  bool ended_ = false;
  int64_t room_ = INT64_MAX;
  bool stalled_ = false;
  bool outputWaits_ = false;  // zlib filled the last output: it may have more without input
  std::string held_;          // input taken but not decoded yet, from heldAt_ on
  size_t heldAt_ = 0;
};

}  // namespace nfkit::net
