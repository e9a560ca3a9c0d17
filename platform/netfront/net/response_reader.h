// Reading one HTTP/1.1 response from the bytes of its connection, in whatever pieces they come:
// the status line and headers, then the body de-chunked and decoded (gzip, deflate), its end
// found by Content-Length, by the last chunk, or by the connection closing. Interim responses
// (100 Continue) are skipped. It knows nothing of sockets, so that anything can feed it. The
// headers and the decoder it holds are accounted on the kit heap; past its limit the response
// fails as "no memory".
//
//   ResponseReader reader(/*headRequest=*/false);
//   reader.SetRoom(bytes);  // decoded bytes it may give before it holds the rest, for each pass
//   for each piece read:  result = reader.Read(data, length, sink);   // until not kMore
//   when the peer closes: result = reader.ReadEnd(sink);
//   while it holds:       result = reader.Resume(sink);   // (read nothing more meanwhile)
//   if (result == ResponseReader::kDone && reader.KeepAlive()) ...reuse the connection
#pragma once

#include <http_parser.h>
#include <stddef.h>
#include <stdint.h>

#include <memory>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/net/content_decoder.h"
#include "platform/netfront/net/fetch.h"

namespace nfkit::net {

class ResponseReader {
 public:
  class Sink {
   public:
    virtual ~Sink() = default;
    // The final response's status and headers (`url` left empty). False stops the reading.
    virtual bool OnHead(const FetchResponse& head) = 0;
    // Body bytes, decoded. False stops the reading.
    virtual bool OnBody(const char* data, size_t length) = 0;
  };

  // What Read and ReadEnd return besides a content error code (negative).
  enum : int32_t {
    kMore = 1,     // the response goes on: feed the next bytes
    kDone = 2,     // the response is complete
    kStopped = 3,  // the sink stopped it
  };
  // More interim responses than this before the final one: kTooManyContinues.
  static constexpr int kMaxInterimResponses = 16;
  // The largest piece a caller reads at a time: what a decoder that ran out of room may hold of
  // one, and what the reader accounts for it.
  static constexpr size_t kLargestPiece = 16 * 1024;

  explicit ResponseReader(bool headRequest);
  ~ResponseReader();
  ResponseReader(const ResponseReader&) = delete;
  ResponseReader& operator=(const ResponseReader&) = delete;

  // Reads the next bytes of the connection. After kDone, Read and ReadEnd return kDone again.
  int32_t Read(const char* data, size_t length, Sink& sink);
  // The connection has closed: ends a body read until the close, else the response was cut.
  int32_t ReadEnd(Sink& sink);
  // Decoded bytes the reader may give its sink from now on; past them a compressed body's
  // bytes are held undecoded (Holding) until Resume. Unlimited until set.
  void SetRoom(int64_t bytes);
  // It holds body bytes it had no room to decode: the response is not done before they are.
  bool Holding() const { return decoder_ && decoder_->Holding(); }
  // Decodes held bytes as far as the room allows: kDone once they are all given and the
  // response has ended, else kMore (or a content error, or kStopped).
  int32_t Resume(Sink& sink);

  // Once done: whether the connection may carry another request.
  bool KeepAlive() const { return keepAlive_; }
  // Whether any byte of a response has come (a kept-alive connection that fails before one
  // may be tried again on a new connection).
  bool Started() const { return started_; }
  // Body bytes as they came, de-chunked but not decoded, and the number the Content-Length of a
  // body that is not chunked announced (-1 none).
  int64_t BodyBytes() const { return bodyBytes_; }
  int64_t AnnouncedLength() const { return announcedLength_; }
  // Bytes of the last piece read that belonged to the response: once it is done, the rest of
  // the piece is what follows it on the connection (a tunnel's first bytes, after CONNECT).
  size_t UsedOfLastPiece() const { return used_; }

 private:
  struct Callbacks;

  int32_t Finish(size_t used, size_t length);
  bool HeadComplete();
  // False, with the failure noted, for what a decoder's result says went wrong.
  bool TookDecoded(ContentDecoder::Result result);

  http_parser parser_;
  bool headRequest_;
  Sink* sink_ = nullptr;
  FetchResponse head_;
  bool lastWasValue_ = false;
  int interimResponses_ = 0;
  bool interim_ = false;
  bool started_ = false;
  bool ended_ = false;  // the parser found the end of the response (its body may still be held)
  bool done_ = false;
  bool keepAlive_ = false;
  int32_t failure_ = 0;  // a code set by a callback that stopped the parser
  size_t used_ = 0;
  int64_t bodyBytes_ = 0;
  int64_t announcedLength_ = -1;
  int64_t room_ = INT64_MAX;
  std::unique_ptr<ContentDecoder> decoder_;
  Reservation memory_;  // the headers and the decoder, on the kit heap
};

}  // namespace nfkit::net
