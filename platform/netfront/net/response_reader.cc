/*
 * Drives http-parser over a connection's bytes and turns its callbacks into one final response for
 * a sink. The parser's data pointer holds the reader, so the static callbacks fill head_, count
 * interim responses, and pass body bytes either straight to the sink or through a ContentDecoder
 * chosen from Content-Encoding. HeadComplete accounts the headers and the decoder on the kit heap
 * before the sink sees the head. Read, ReadEnd and Resume check done_ and then failure_ first, so
 * a failure, once set, is returned again by later calls.
 */
#include "platform/netfront/net/response_reader.h"

#include "platform/netfront/http/text.h"
#include "platform/netfront/net/content_type.h"

namespace nfkit::net {
namespace {

// Decoded body bytes go on to the reader's sink.
class BodyForward : public ContentDecoder::Sink {
 public:
  explicit BodyForward(ResponseReader::Sink& sink) : sink_(sink) {}
  bool Write(const char* data, size_t length) override { return sink_.OnBody(data, length); }

 private:
  ResponseReader::Sink& sink_;
};

}  // namespace

// http-parser's callbacks, with the reader in parser->data.
struct ResponseReader::Callbacks {
  static ResponseReader& Of(http_parser* parser) {
    return *static_cast<ResponseReader*>(parser->data);
  }

  static int MessageBegin(http_parser* parser) {
    ResponseReader& reader = Of(parser);
    // Each message, interim ones included, starts a fresh head, so a 100 Continue's headers never
    // reach the final response.
    reader.head_ = FetchResponse{};
    reader.lastWasValue_ = false;
    return 0;
  }
  static int Status(http_parser* parser, const char* at, size_t length) {
    Of(parser).head_.reason.append(at, length);
    return 0;
  }
  // A name or a value may come in several calls: a new header starts when a value came last.
  static int HeaderField(http_parser* parser, const char* at, size_t length) {
    ResponseReader& reader = Of(parser);
    HeaderList& headers = reader.head_.headers;
    // For example, field "Cont", field "ent-Type", then value "text/html" make one header named
    // Content-Type; the next field after that value starts a new header.
    if (reader.lastWasValue_ || headers.empty()) headers.emplace_back();
    headers.back().name.append(at, length);
    reader.lastWasValue_ = false;
    return 0;
  }
  static int HeaderValue(http_parser* parser, const char* at, size_t length) {
    ResponseReader& reader = Of(parser);
    // A value that comes before any name still gets a header to land in.
    if (reader.head_.headers.empty()) reader.head_.headers.emplace_back();
    reader.head_.headers.back().value.append(at, length);
    reader.lastWasValue_ = true;
    return 0;
  }
  // 0 reads the body; 1 there is none; anything else stops.
  static int HeadersComplete(http_parser* parser) {
    ResponseReader& reader = Of(parser);
    const int status = parser->status_code;
    // 101 is not counted as interim: it goes through HeadComplete like a final response.
    reader.interim_ = status >= 100 && status < 200 && status != 101;
    if (reader.interim_) {
      // With a limit of 16, the 17th interim response fails the read.
      if (++reader.interimResponses_ > kMaxInterimResponses) {
        reader.failure_ = kErrorTooManyContinues;
        return -1;
      }
      return 1;  // never a body, whatever its headers say
    }
    // On false, HeadComplete has already set failure_, which Finish reports in place of the
    // parser's callback error.
    if (!reader.HeadComplete()) return -1;
    // These never have a body, whatever their headers say.
    return reader.headRequest_ || status == 204 || status == 304 ? 1 : 0;
  }
  static int Body(http_parser* parser, const char* at, size_t length) {
    ResponseReader& reader = Of(parser);
    reader.bodyBytes_ += static_cast<int64_t>(length);
    BodyForward forward(*reader.sink_);
    ContentDecoder::Result result = ContentDecoder::kOk;
    // Without a decoder, the bytes go straight to the sink, and room_ does not apply to them.
    if (reader.decoder_) {
      result = reader.decoder_->Decode(at, length, forward);
    } else if (!reader.sink_->OnBody(at, length)) {
      result = ContentDecoder::kStopped;
    }
    // Returning -1 makes http-parser stop with a callback error; the failure_ that TookDecoded set
    // is what Finish returns.
    return reader.TookDecoded(result) ? 0 : -1;
  }
  static int MessageComplete(http_parser* parser) {
    ResponseReader& reader = Of(parser);
    if (reader.interim_) return 0;  // the final response follows
    reader.ended_ = true;
    // If a decoder still holds bytes, the response has ended but is not done until Resume gives
    // them out.
    reader.done_ = !reader.Holding();
    reader.keepAlive_ = http_should_keep_alive(parser) != 0 && !parser->upgrade;
    http_parser_pause(parser, 1);  // bytes after the response are not its own
    return 0;
  }

  static const http_parser_settings& Settings() {
    // Built once on first use and shared by every reader, since each callback finds its reader
    // through parser->data.
    static const http_parser_settings settings = [] {
      http_parser_settings s;
      http_parser_settings_init(&s);
      s.on_message_begin = MessageBegin;
      s.on_status = Status;
      s.on_header_field = HeaderField;
      s.on_header_value = HeaderValue;
      s.on_headers_complete = HeadersComplete;
      s.on_body = Body;
      s.on_message_complete = MessageComplete;
      return s;
    }();
    return settings;
  }
};

ResponseReader::ResponseReader(bool headRequest) : headRequest_(headRequest) {
  http_parser_init(&parser_, HTTP_RESPONSE);
  parser_.data = this;
}

ResponseReader::~ResponseReader() = default;

bool ResponseReader::HeadComplete() {
  head_.status = static_cast<int32_t>(parser_.status_code);
  ContentDecoder::Kind encoding = ContentDecoder::Kind::kIdentity;
  for (const Header& header : head_.headers) {
    if (EqualsNoCase(header.name, "Content-Type")) {
      ContentType type = ParseContentType(header.value);
      head_.mimeType = std::move(type.mimeType);
      head_.charset = std::move(type.charset);
    } else if (EqualsNoCase(header.name, "Content-Encoding")) {
      encoding = ContentDecoder::KindOf(header.value);
    }
  }
  // A chunked body's Content-Length is ignored, and a length too large for int64_t counts as none,
  // so both give -1.
  const bool lengthGiven = (parser_.flags & F_CONTENTLENGTH) && !(parser_.flags & F_CHUNKED);
  announcedLength_ = lengthGiven && parser_.content_length <= INT64_MAX
                        ? static_cast<int64_t>(parser_.content_length)
                        : -1;
  // A compressed body's decoded size is unknown, so contentLength is -1 unless the encoding is
  // identity; announcedLength_ keeps the header's number.
  head_.contentLength = encoding == ContentDecoder::Kind::kIdentity ? announcedLength_ : -1;
  // A HEAD response has no body, so it gets no decoder even when it names an encoding.
  if (headRequest_) encoding = ContentDecoder::Kind::kIdentity;
  // Accounts the decoder's need for one piece plus the reason and every header's name and value;
  // for example, a 2-byte reason and 300 bytes of headers add 302 to the decoder's figure.
  int64_t held = ContentDecoder::MemoryFor(encoding, kLargestPiece) +
                 static_cast<int64_t>(head_.reason.size());
  for (const Header& header : head_.headers) {
    held += static_cast<int64_t>(header.name.size() + header.value.size());
  }
  if (!memory_.Resize(held)) {
    failure_ = kErrorNoMemory;
    return false;
  }
  if (encoding != ContentDecoder::Kind::kIdentity) {
    decoder_ = std::make_unique<ContentDecoder>(encoding);
    // The decoder takes the room set so far, because SetRoom may be called before the head
    // arrives.
    decoder_->SetRoom(room_);
  }
  // A false from the sink becomes kStopped, which Read then returns.
  if (!sink_->OnHead(head_)) {
    failure_ = kStopped;
    return false;
  }
  return true;
}

void ResponseReader::SetRoom(int64_t bytes) {
  room_ = bytes;
  // Before the head there is no decoder yet; HeadComplete passes room_ on when it makes one.
  if (decoder_) decoder_->SetRoom(bytes);
}

bool ResponseReader::TookDecoded(ContentDecoder::Result result) {
  switch (result) {
    case ContentDecoder::kOk: return true;
    case ContentDecoder::kStopped: failure_ = kStopped; break;
    case ContentDecoder::kNoMemory: failure_ = kErrorNoMemory; break;
    case ContentDecoder::kCorrupt: failure_ = kErrorGeneric; break;
  }
  return false;
}

int32_t ResponseReader::Resume(Sink& sink) {
  if (done_) return kDone;
  if (failure_ != 0) return failure_;
  // Holding only when a decoder exists, so decoder_ is not null below.
  if (!Holding()) return kMore;
  BodyForward forward(sink);
  if (!TookDecoded(decoder_->Resume(forward))) return failure_;
  // done_ needs both the parser's end and an empty hold; a hold emptied before the end still gives
  // kMore.
  done_ = ended_ && !Holding();
  return done_ ? kDone : kMore;
}

int32_t ResponseReader::Read(const char* data, size_t length, Sink& sink) {
  if (done_) return kDone;
  if (failure_ != 0) return failure_;
  // An empty piece changes nothing and does not count as a start; ReadEnd is how a close is
  // reported.
  if (length == 0) return kMore;
  started_ = true;
  // The callbacks reach the sink only through sink_, so it is set again on each call before the
  // parser runs.
  sink_ = &sink;
  const size_t used = http_parser_execute(&parser_, &Callbacks::Settings(), data, length);
  return Finish(used, length);
}

int32_t ResponseReader::ReadEnd(Sink& sink) {
  if (done_) return kDone;
  if (failure_ != 0) return failure_;
  sink_ = &sink;
  // Executing with no bytes tells http-parser that the connection closed; this ends a body read
  // until the close, or sets an end-of-file error.
  if (!ended_) http_parser_execute(&parser_, &Callbacks::Settings(), nullptr, 0);
  // A response that needs more than the connection gave was cut short.
  if (Finish(0, 0) == kMore && !ended_) failure_ = kErrorTcpRead;
  if (done_) return kDone;
  return failure_ != 0 ? failure_ : kMore;  // the end came; held bytes are still to be given
}

int32_t ResponseReader::Finish(size_t used, size_t length) {
  // UsedOfLastPiece reports this; ReadEnd sets it to 0.
  used_ = used;
  const http_errno error = HTTP_PARSER_ERRNO(&parser_);
  if (ended_) {
    // Bytes after the response on a connection that is kept alive: the next use would read
    // them as its own answer, so the connection is not used again.
    if (used < length) keepAlive_ = false;
    return done_ ? kDone : kMore;
  }
  // The parser's error is mapped only when no callback set failure_ first.
  if (failure_ == 0) {
    if (error == HPE_HEADER_OVERFLOW) {
      failure_ = kErrorResponseHeaderTooBig;
    } else if (error == HPE_INVALID_EOF_STATE) {
      failure_ = kErrorTcpRead;
    } else if (error != HPE_OK) {
      failure_ = kErrorGeneric;
    } else if (parser_.upgrade) {
      failure_ = kErrorGeneric;  // a protocol switch nobody asked for
    }
  }
  return failure_ != 0 ? failure_ : kMore;
}

}  // namespace nfkit::net
