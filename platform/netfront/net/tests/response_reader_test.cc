/*
 * Exercises ResponseReader, which parses an HTTP/1.x response from bytes handed to Read in any
 * split, takes the connection's close through ReadEnd, and continues a bounded pass through
 * Resume; it reports the head and the decoded body to a Sink whose return values can stop it. Feed
 * drives a reader in fixed-size pieces, and Compress and Chunked build gzip, zlib and raw deflate
 * bodies and chunked framing for the wire texts. The tests cover every framing in every split,
 * head parsing, keep-alive decisions, failure codes, a stopping sink and the per-pass room, plus
 * content-type parsing and guessing.
 */
#include "platform/netfront/net/response_reader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "platform/netfront/net/content_type.h"

namespace nfkit::net {
namespace {

// Records what the reader reports; stops after `stopAfterBody` body calls when asked to.
struct Recorder : ResponseReader::Sink {
  // Counts OnHead calls; the "after continue" case expects 1, so the interim 100 response is not
  // reported as a head.
  int heads = 0;
  FetchResponse head;
  std::string body;
  int bodyCalls = 0;
  // The default -1 never equals the incremented count, so the recorder never stops unless asked.
  int stopAfterBody = -1;

  bool OnHead(const FetchResponse& response) override {
    ++heads;
    head = response;
    return true;
  }
  bool OnBody(const char* data, size_t length) override {
    body.append(data, length);
    // Returns false exactly on the stopAfterBody-th call; with 1 the very first body call stops
    // the reader.
    return ++bodyCalls != stopAfterBody;
  }
};

struct Outcome {
  int32_t result = 0;
  bool keepAlive = false;
};

// Feeds `wire` in pieces of `piece` bytes (0: at once), then the close when `close` is set.
Outcome Feed(ResponseReader& reader, Recorder& recorder, const std::string& wire, size_t piece,
             bool close) {
  // Starting at kMore lets the loop run; it ends as soon as the result leaves kMore, so no bytes
  // are fed after a finish or a failure.
  Outcome outcome{ResponseReader::kMore, false};
  // Piece 0 means one Read with the whole wire; an empty wire skips the loop entirely, leaving
  // only ReadEnd, as the "nothing at all" case needs.
  const size_t step = piece == 0 ? wire.size() : piece;
  for (size_t at = 0; at < wire.size() && outcome.result == ResponseReader::kMore; at += step) {
    outcome.result = reader.Read(wire.data() + at, std::min(step, wire.size() - at), recorder);
  }
  // A response already finished by its length is never given the close.
  if (close && outcome.result == ResponseReader::kMore) outcome.result = reader.ReadEnd(recorder);
  outcome.keepAlive = reader.KeepAlive();
  return outcome;
}

// windowBits picks the container in zlib's convention: 16 + MAX_WBITS writes gzip, MAX_WBITS a
// zlib stream, and a negative value raw deflate; the output is sized from deflateBound plus slack,
// then trimmed to total_out.
std::string Compress(const std::string& text, int windowBits) {
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, text.size()) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// Each chunk line carries its hex size and an extension, and the body ends with a trailer, so the
// reader must skip both; 700 bytes at 300 give "12c", "12c" and "64" lines, then "0".
std::string Chunked(const std::string& body, size_t size) {
  std::string out;
  for (size_t at = 0; at < body.size(); at += size) {
    const std::string chunk = body.substr(at, size);
    char line[32];
    snprintf(line, sizeof line, "%zx;ext=1\r\n", chunk.size());
    out += line + chunk + "\r\n";
  }
  return out + "0\r\nX-Trailer: yes\r\n\r\n";
}

// About 40000 bytes, enough to cross many 1-, 7- and 1000-byte pieces and many 300-byte chunks.
std::string PageText() {
  std::string text;
  for (int i = 0; text.size() < 40000; ++i) text += "<p>Paragraph " + std::to_string(i) + "</p>\n";
  return text;
}

// Every case is fed in 1-, 7- and 1000-byte pieces and whole, and must give the same body each
// time.
TEST(ResponseReaderTest, DecodesEveryFramingInAnyPieces) {
  const std::string text = PageText();
  struct Case {
    const char* name;
    std::string wire;
    bool close;           // the body ends when the connection closes
    // Whether the connection may carry another request once this response is done.
    bool keepAlive;
  } cases[] = {
      {"length", "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(text.size()) +
                     "\r\n\r\n" + text, false, true},
      {"chunked gzip", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Encoding: gzip"
                       "\r\n\r\n" + Chunked(Compress(text, 16 + MAX_WBITS), 300), false, true},
      {"zlib deflate", "HTTP/1.1 200 OK\r\nContent-Encoding: Deflate\r\nContent-Length: " +
                           std::to_string(Compress(text, MAX_WBITS).size()) + "\r\n\r\n" +
                           Compress(text, MAX_WBITS), false, true},
      {"raw deflate", "HTTP/1.1 200 OK\r\nContent-Encoding: deflate\r\n"
                      "Connection: close\r\n\r\n" + Compress(text, -MAX_WBITS), true, false},
      {"until close", "HTTP/1.0 200 OK\r\n\r\n" + text, true, false},
      {"after continue", "HTTP/1.1 100 Continue\r\nContent-Length: 3\r\n\r\nHTTP/1.1 200 OK\r\n"
                         "Content-Length: " + std::to_string(text.size()) + "\r\n\r\n" + text,
       false, true},
  };
  for (const Case& c : cases) {
    for (const size_t piece : {size_t{1}, size_t{7}, size_t{1000}, size_t{0}}) {
      SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
      // false: the request was not a HEAD, so the body framing applies.
      ResponseReader reader(/*headRequest=*/false);
      Recorder recorder;
      const Outcome outcome = Feed(reader, recorder, c.wire, piece, c.close);
      EXPECT_EQ(outcome.result, ResponseReader::kDone);
      EXPECT_EQ(outcome.keepAlive, c.keepAlive);
      EXPECT_EQ(recorder.heads, 1);
      EXPECT_EQ(recorder.head.status, 200);
      // Compared through EXPECT_TRUE so a failure prints sizes, not 40000 bytes of text.
      EXPECT_TRUE(recorder.body == text) << recorder.body.size() << " bytes of " << text.size();
    }
  }
}

// The MIME type is lowercased, the charset is unquoted with its case kept, the reason keeps its
// spaces, and all four headers stay in arrival order, repeated Set-Cookie included.
TEST(ResponseReaderTest, ReadsStatusHeadersAndTheTypeOfTheContent) {
  const std::string wire =
      "HTTP/1.1 404 Not Quite Found\r\nContent-Type: Text/HTML; Charset=\"ISO-8859-1\"\r\n"
      "Set-Cookie: a=1\r\nSet-Cookie: b=2\r\nContent-Length: 5\r\n\r\nabcde";
  ResponseReader reader(false);
  Recorder recorder;
  ASSERT_EQ(Feed(reader, recorder, wire, 3, false).result, ResponseReader::kDone);
  const FetchResponse& head = recorder.head;
  EXPECT_EQ(head.status, 404);
  EXPECT_EQ(head.reason, "Not Quite Found");
  EXPECT_EQ(head.mimeType, "text/html");
  EXPECT_EQ(head.charset, "ISO-8859-1");
  EXPECT_EQ(head.contentLength, 5);
  ASSERT_EQ(head.headers.size(), 4u);
  EXPECT_EQ(head.headers[2].name, "Set-Cookie");
  EXPECT_EQ(head.headers[2].value, "b=2");
  EXPECT_EQ(reader.AnnouncedLength(), 5);
  // Fed in 3-byte pieces, the plain body still counts all 5 bytes against the announced 5.
  EXPECT_EQ(reader.BodyBytes(), 5);

  // An encoded body's decoded length is not known; its announced one is.
  ResponseReader gzip(false);
  Recorder gzipped;
  const std::string packed = Compress("hello", 16 + MAX_WBITS);
  Feed(gzip, gzipped, "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " +
                          std::to_string(packed.size()) + "\r\n\r\n" + packed, 0, false);
  EXPECT_EQ(gzipped.body, "hello");
  // -1 marks an unknown decoded length, while AnnouncedLength keeps the header's value, the
  // compressed size.
  EXPECT_EQ(gzipped.head.contentLength, -1);
  EXPECT_EQ(gzip.AnnouncedLength(), static_cast<int64_t>(packed.size()));
}

// A HEAD answer and a 304 both announce 5000 bytes yet carry none; each must finish at its head
// and keep the connection.
TEST(ResponseReaderTest, AnswerToHeadAndBodilessStatusesEndAtTheirHeaders) {
  for (const bool head : {true, false}) {
    const std::string wire = head ? "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n"
                                  : "HTTP/1.1 304 Not Modified\r\nContent-Length: 5000\r\n\r\n";
    ResponseReader reader(head);
    Recorder recorder;
    const Outcome outcome = Feed(reader, recorder, wire, 0, false);
    EXPECT_EQ(outcome.result, ResponseReader::kDone);
    EXPECT_TRUE(outcome.keepAlive);
    EXPECT_EQ(recorder.body, "");
  }
}

// A close header, HTTP/1.0 and bytes beyond the response each rule out another request, yet the
// response itself still finishes with "ok".
TEST(ResponseReaderTest, ConnectionsThatCannotCarryAnotherRequest) {
  const std::string cases[] = {
      "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 2\r\n\r\nok",
      "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok",
      // Bytes after the response: the connection is out of step.
      "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nokHTTP/1.1 200 OK\r\n",
  };
  for (const std::string& wire : cases) {
    ResponseReader reader(false);
    Recorder recorder;
    const Outcome outcome = Feed(reader, recorder, wire, 0, false);
    EXPECT_EQ(outcome.result, ResponseReader::kDone) << wire;
    EXPECT_FALSE(outcome.keepAlive) << wire;
    EXPECT_EQ(recorder.body, "ok");
  }
}

TEST(ResponseReaderTest, FailuresEndWithTheKitsCodes) {
  // Only the length counts: one interim response more than the reader allows.
  const std::string many(ResponseReader::kMaxInterimResponses + 1, 'x');
  std::string continues;
  for (size_t i = 0; i < many.size(); ++i) continues += "HTTP/1.1 100 Continue\r\n\r\n";
  struct Case {
    const char* name;
    std::string wire;
    bool close;
    int32_t code;
  } cases[] = {
      {"not http", "SSH-2.0-OpenSSH\r\n\r\n", false, kErrorGeneric},
      {"bad chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false,
       kErrorGeneric},
      {"corrupt gzip", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 8\r\n\r\n"
                       "notgzip!", false, kErrorGeneric},
      {"cut in the body", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", true, kErrorTcpRead},
      {"cut in the headers", "HTTP/1.1 200 OK\r\nContent-Le", true, kErrorTcpRead},
      {"nothing at all", "", true, kErrorTcpRead},
      {"huge headers", "HTTP/1.1 200 OK\r\nX-Big: " + std::string(100000, 'a') + "\r\n\r\n",
       false, kErrorResponseHeaderTooBig},
      {"endless continues", continues + "HTTP/1.1 200 OK\r\n\r\n", false, kErrorTooManyContinues},
  };
  for (const Case& c : cases) {
    for (const size_t piece : {size_t{5}, size_t{0}}) {
      SCOPED_TRACE(c.name);
      ResponseReader reader(false);
      Recorder recorder;
      // A 5-byte split and a whole feed must fail with the same code; the close is given only to
      // cases that end by cutting the connection.
      EXPECT_EQ(Feed(reader, recorder, c.wire, piece, c.close).result, c.code);
      // Once failed, it stays failed.
      EXPECT_EQ(reader.Read("x", 1, recorder), c.code);
    }
  }
}

// With no length, the gzip body would end at the close, but the sink stops at its first call: the
// result is kStopped, and Feed then skips ReadEnd, so no second body call comes.
TEST(ResponseReaderTest, ASinkThatStopsEndsTheReading) {
  const std::string text = PageText();
  const std::string wire = "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n" +
                           Compress(text, 16 + MAX_WBITS);
  ResponseReader reader(false);
  Recorder recorder;
  recorder.stopAfterBody = 1;
  EXPECT_EQ(Feed(reader, recorder, wire, 0, true).result, ResponseReader::kStopped);
  EXPECT_EQ(recorder.bodyCalls, 1);
}

// A room for each pass: a response whose bytes came whole is given a room's worth at a time, the
// same bytes whatever the room, and is done only once the last of them is given.
TEST(ResponseReaderTest, ARoomBoundsWhatAPassDecodes) {
  // At least 1 MiB of repeating lines compresses well, so one 16384-byte slice of compressed input
  // decodes to far more than the smaller rooms.
  std::string text;
  for (int i = 0; text.size() < (1 << 20); ++i) text += "line " + std::to_string(i % 977) + "\n";
  const struct {
    const char* name;
    std::string wire;
    bool close;
  } cases[] = {
      {"gzip", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n" +
                   Chunked(Compress(text, 16 + MAX_WBITS), 4000), false},
      {"zlib deflate", "HTTP/1.1 200 OK\r\nContent-Encoding: deflate\r\nContent-Length: " +
                           std::to_string(Compress(text, MAX_WBITS).size()) + "\r\n\r\n" +
                           Compress(text, MAX_WBITS), false},
      {"raw deflate until close", "HTTP/1.1 200 OK\r\nContent-Encoding: deflate\r\n"
                                  "Connection: close\r\n\r\n" + Compress(text, -MAX_WBITS), true},
  };
  for (const auto& c : cases) {
    // 16385 sits just above the 16384-byte input slice; the smallest rooms force many passes.
    for (const int64_t room : {int64_t{1}, int64_t{7}, int64_t{16385}, int64_t{65536}}) {
      SCOPED_TRACE(std::string(c.name) + ", room " + std::to_string(room));
      ResponseReader reader(false);
      Recorder recorder;
      // Set once before all the Reads: the recorder's total across every Read stays within it, so
      // Read uses up the room instead of renewing it.
      reader.SetRoom(room);
      int32_t result = ResponseReader::kMore;
      for (size_t at = 0; at < c.wire.size(); at += 16384) {
        result = reader.Read(c.wire.data() + at, std::min<size_t>(16384, c.wire.size() - at),
                             recorder);
        ASSERT_EQ(result, ResponseReader::kMore);
        ASSERT_LE(static_cast<int64_t>(recorder.body.size()), room);
        // Holding reports decoded input still waiting for room.
        ASSERT_TRUE(reader.Holding());
      }
      if (c.close) {
        // Even at the close the held bytes keep the result at kMore.
        ASSERT_EQ(reader.ReadEnd(recorder), ResponseReader::kMore);
      }
      int passes = 0;
      // Each pass renews the room and resumes; the 1 << 22 cap ends a reader that never finishes.
      for (; result == ResponseReader::kMore && passes < (1 << 22); ++passes) {
        const size_t before = recorder.body.size();
        reader.SetRoom(room);
        result = reader.Resume(recorder);
        ASSERT_LE(static_cast<int64_t>(recorder.body.size() - before), room);
      }
      EXPECT_EQ(result, ResponseReader::kDone);
      EXPECT_FALSE(reader.Holding());
      EXPECT_TRUE(recorder.body == text) << recorder.body.size() << " bytes of " << text.size();
      // With room 65536 and at least 1048576 bytes of text, at least 15 passes; the minus one
      // allows for what the Reads already gave.
      EXPECT_GE(passes, static_cast<int>(text.size() / static_cast<size_t>(room)) - 1);
    }
  }
}

TEST(ContentTypeTest, ReadsValuesAndGuessesFromNames) {
  // The MIME type is lowercased; a value without a slash gives an empty type.
  EXPECT_EQ(ParseContentType("image/PNG").mimeType, "image/png");
  EXPECT_EQ(ParseContentType("text/html;charset=utf-8").charset, "utf-8");
  EXPECT_EQ(ParseContentType("nonsense; charset=x").mimeType, "");
  // The guess uses the last path segment's extension, ignores the query, takes a trailing slash as
  // a directory page, and falls back to a binary type.
  EXPECT_EQ(GuessMimeType("/a/b.PNG?x=1.html"), "image/png");
  EXPECT_EQ(GuessMimeType("/dir.d/"), "text/html");
  EXPECT_EQ(GuessMimeType("/file.bin"), "application/octet-stream");
}

}  // namespace
}  // namespace nfkit::net
