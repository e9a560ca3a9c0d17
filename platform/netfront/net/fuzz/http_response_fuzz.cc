// Feeds arbitrary bytes to the loader's response reader as the bytes of a connection, cut into
// pieces of random sizes, and checks what it reports: one head before any body, nothing after
// the end, an end that is a result the loader knows. A redirect's Location goes on to the
// request that would follow it, which must be an http: or https: one.
//
// Input: one byte of switches (1 the request was HEAD, 2 the connection closes after the bytes,
// 4 the client stops at its third body piece, 8 each pass has a small room for decoded bytes, and
// what a decoder holds is given in later passes before more is read, as the loader does), one
// byte that seeds the piece sizes, then the bytes of the connection.
#include <stddef.h>
#include <stdint.h>

#include <algorithm>

#include "platform/netfront/base/url.h"
#include "platform/netfront/http/text.h"
#include "platform/netfront/net/redirect.h"
#include "platform/netfront/net/response_reader.h"
#include "platform/netfront/store/cache_policy.h"

namespace {

using nfkit::net::FetchRequest;
using nfkit::net::FetchResponse;
using nfkit::net::ResponseReader;

struct CheckingSink : ResponseReader::Sink {
  int heads = 0;
  int bodies = 0;
  bool stopAtThirdBody = false;
  bool ended = false;
  int64_t room = -1;     // what this pass may still be given (-1: no bound)
  bool encoded = false;  // the body is compressed

  bool OnHead(const FetchResponse& head) override {
    if (ended || heads != 0 || bodies != 0) __builtin_trap();
    if (head.status < 0 || head.status > 999 || head.contentLength < -1) __builtin_trap();
    ++heads;
    // The reader decodes by the last Content-Encoding it was given.
    for (const auto& header : head.headers) {
      if (nfkit::net::EqualsNoCase(header.name, "Content-Encoding")) {
        encoded = nfkit::net::ContentDecoder::KindOf(header.value) !=
                  nfkit::net::ContentDecoder::Kind::kIdentity;
      }
    }
    if (nfkit::net::IsRedirect(head.status)) {
      FetchRequest request{.url = "https://example.org/a/b?c#d", .method = "POST", .body = "x"};
      FetchRequest next;
      const std::string* location = nfkit::store::FindHeader(head.headers, "Location");
      if (nfkit::net::RedirectedRequest(request, head.status, location, &next) == 0) {
        const std::string scheme = nfkit::url::Scheme(next.url);
        if (scheme != "http" && scheme != "https") __builtin_trap();
      }
    }
    return true;
  }
  bool OnBody(const char* data, size_t length) override {
    if (ended || heads != 1 || data == nullptr || length == 0) __builtin_trap();
    if (room >= 0) room -= static_cast<int64_t>(length);
    return !(stopAtThirdBody && ++bodies == 3);
  }
};

bool IsEnd(int32_t result) {
  return result == ResponseReader::kDone || result == ResponseReader::kStopped || result < 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t switches = data[0];
  uint32_t random = data[1] * 2654435761u + 1;
  data += 2;
  size -= 2;

  ResponseReader reader(/*headRequest=*/(switches & 1) != 0);
  CheckingSink sink;
  sink.stopAtThirdBody = (switches & 4) != 0;
  const bool rooms = (switches & 8) != 0;
  auto next = [&random] {
    random ^= random << 13;
    random ^= random >> 17;
    random ^= random << 5;
    return random;
  };
  // A new pass: a room, and only what was held is decoded while something is.
  auto pass = [&] {
    if (!rooms) return;
    const int64_t room = 1 + next() % 300;
    reader.SetRoom(room);
    sink.room = room;
  };
  // Only a compressed body is held; what it gives never passes the room of its pass.
  const bool head = (switches & 1) != 0;
  auto check = [&] {
    if ((!sink.encoded || head) && reader.Holding()) __builtin_trap();
    if (rooms && sink.encoded && !head && sink.room < 0) __builtin_trap();
  };
  auto drain = [&](int32_t result) {
    for (int passes = 0; result == ResponseReader::kMore && reader.Holding(); ++passes) {
      if (passes > (1 << 20)) __builtin_trap();  // held bytes are given at last
      pass();
      result = reader.Resume(sink);
      check();
    }
    if (result == ResponseReader::kDone && reader.Holding()) __builtin_trap();
    return result;
  };
  int32_t result = ResponseReader::kMore;
  for (size_t at = 0; at < size && !IsEnd(result);) {
    const size_t piece = std::min<size_t>(size - at, 1 + next() % 97);
    pass();
    result = reader.Read(reinterpret_cast<const char*>(data + at), piece, sink);
    check();
    if (reader.UsedOfLastPiece() > piece) __builtin_trap();
    at += piece;
    result = drain(result);
  }
  if ((switches & 2) != 0 && !IsEnd(result)) result = drain(reader.ReadEnd(sink));
  if (result != ResponseReader::kMore && !IsEnd(result)) __builtin_trap();
  if (result == ResponseReader::kDone && sink.heads != 1) __builtin_trap();
  // Once ended, the reader stays where it ended and tells nobody anything more.
  sink.ended = IsEnd(result);
  if (sink.ended && reader.Read("HTTP/1.1 200 OK\r\n\r\n", 19, sink) != result) __builtin_trap();
  return 0;
}
