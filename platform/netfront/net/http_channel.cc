/*
 * Runs one HTTP or HTTPS fetch as a state machine that Advance steps: Begin builds the request and
 * may serve it from the cache, Connect takes an idle pooled connection or resolves and opens a new
 * one, Tunnel sends a proxy CONNECT, Handshake runs TLS, Send writes the request and Receive feeds
 * a ResponseReader. The reader calls back OnHead and OnBody on this channel; OnHead sets `then_`,
 * which decides whether the body goes to the client or is discarded and what ResponseEnded does
 * next: deliver, serve a cached copy, follow a redirect, ask for a log-in or request again.
 * Questions to the user go through a shared FetchAnswer: Settle takes an answer given at once, or
 * sets `asked_`, and Advance then waits for it. Each step returns a Next that tells Advance
 * whether to go on, wait for the socket or stop, and each phase sets its own deadline.
 */
#include "platform/netfront/net/http_channel.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <utility>

#include "platform/netfront/base/ticks.h"
#include "platform/netfront/http/text.h"
#include "platform/netfront/include/port/slim_dns_peers.h"
#include "platform/netfront/include/port/slim_net_peers.h"
#include "platform/netfront/net/connection_pool.h"
#include "platform/netfront/net/content_type.h"
#include "platform/netfront/net/header_params.h"
#include "platform/netfront/net/redirect.h"
#include "platform/netfront/net/tls_context.h"
#include "platform/netfront/store/cache_policy.h"
#include "platform/netfront/store/cookie_jar.h"

namespace nfkit::net {
namespace {

// Addresses of a host tried one after another when a connection is refused.
constexpr int32_t kMaxAddresses = 4;
// The body of a redirect is read to its end (so that its connection can serve again) up to
// this much; a longer one costs its connection instead.
constexpr int64_t kMaxDiscarded = 64 * 1024;
// A reader's decoder holds at most the rest of one piece the channel read.
static_assert(ChannelContext::kBufferSize <= ResponseReader::kLargestPiece);

// Hears the status of a proxy's answer to CONNECT.
struct TunnelAnswer : ResponseReader::Sink {
  // Stays 0 when no head was read, which is not 2xx, so the tunnel is refused.
  int32_t status = 0;
  bool OnHead(const FetchResponse& head) override {
    status = head.status;
    return true;
  }
  // The reader for a CONNECT answer is made as for HEAD, so no body is expected; one would be
  // ignored.
  bool OnBody(const char*, size_t) override { return true; }
};

// The Authorization value that sends `login` with Basic authentication.
std::string BasicAuthorization(const store::Login& login) {
  std::string pair = login.user + ":" + login.password;
  // Base64 needs 4 bytes for every 3, rounded up, plus one for the NUL EVP_EncodeBlock writes:
  // "a:b" takes 5 bytes and encodes to the 4 characters "YTpi".
  std::string encoded(4 * ((pair.size() + 2) / 3) + 1, '\0');
  const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                                     reinterpret_cast<const unsigned char*>(pair.data()),
                                     static_cast<int>(pair.size()));
  // The plain user and password are overwritten once encoded.
  OPENSSL_cleanse(pair.data(), pair.size());
  // EVP_EncodeBlock returns the length without the NUL, so the resize drops it.
  encoded.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return "Basic " + encoded;
}

// The realm of the first Basic challenge among the response's WWW-Authenticate headers.
std::optional<std::string> LoginRealm(const HeaderList& headers) {
  // A WWW-Authenticate header with no Basic challenge passes the search on to the next such
  // header.
  for (const Header& header : headers) {
    if (!EqualsNoCase(header.name, "WWW-Authenticate")) continue;
    if (std::optional<std::string> realm = BasicRealm(header.value)) return realm;
  }
  return std::nullopt;
}

}  // namespace

HttpChannel::HttpChannel(const ChannelContext& context, FetchRequest request, FetchEvents& events)
    : context_(context), request_(std::move(request)), events_(events) {}

HttpChannel::~HttpChannel() {
  // An answer still held for a question is closed before the connection is given up.
  if (answer_) answer_->Close();
  DropConnection();
}

ChannelStep HttpChannel::Advance(int32_t nowMs) {
  ChannelStep step;
  if (over_) return step;
  if (asked_ != Question::kNone) {
    // Returns a step that has not moved, so nothing is counted as progress while waiting.
    if (answer_->Waiting()) return step;  // no time-out runs while the user decides
    TakeAnswer(nowMs);
    step.moved = true;
    // The answer may have ended the fetch or led straight to another question.
    if (over_ || asked_ != Question::kNone) return step;
  }
  // A client that has not taken its body holds up the fetch without it timing out.
  if (hasDeadline_ && !events_.BodyHeld() && TicksBetween(nowMs, deadline_) <= 0) {
    Fail(deadlineCode_);
    step.moved = true;
    return step;
  }
  for (;;) {
    const State before = state_;
    const size_t sentBefore = sent_;
    Next next = Next::kStop;
    switch (state_) {
      case State::kStart: next = Begin(); break;
      case State::kWaitStream: next = Connect(nowMs); break;
      case State::kTunnel: next = Tunnel(nowMs); break;
      case State::kHandshake: next = Handshake(nowMs); break;
      case State::kSending: next = Send(nowMs); break;
      case State::kReceiving: next = Receive(nowMs); break;
      case State::kOver: break;
    }
    // `passFull_` is set by a step that stopped only because its pass was full, and counts as
    // progress so the caller comes back at once.
    const bool full = std::exchange(passFull_, false);
    if (state_ != before || sent_ != sentBefore || over_ || full) step.moved = true;
    // No dueMs is given, so no time-out runs while the user decides.
    if (asked_ != Question::kNone) return step;  // waits for the answer: no time-out runs
    if (next == Next::kGoOn && !over_) continue;
    // Tells the caller to wait on the socket; AwaitSocket then says when it is ready.
    step.awaitsSocket = next == Next::kWaitSocket && !over_;
    // The time left to the deadline, clamped at 0 once it has passed.
    if (hasDeadline_ && !over_) step.dueMs = std::max(0, TicksBetween(nowMs, deadline_));
    return step;
  }
}

bool HttpChannel::AwaitSocket() {
  if (over_ || !connection_.Open()) return false;
  // Before the first byte goes out, readiness means the connect completed; afterwards it means the
  // direction the last read, write or TLS step asked for, reading by default.
  if (!confirmed_) return slimTCPIsConnectedPeer(connection_.socket) != 0;
  return slimTCPCanReadWritePeer(connection_.socket, waitFor_ != 0 ? waitFor_ : SLIM_NET_READ) != 0;
}

HttpChannel::Next HttpChannel::Begin() {
  int32_t result = SplitHttpAddress(request_.url, &target_);
  if (result == 0) result = RouteFor(target_, context_.settings.proxy, &route_);
  if (result != 0) {
    Fail(result);
    return Next::kStop;
  }
  const int64_t now = context_.UtcNow();
  // A new cache lookup for each request; StartOver drops it, so a redirect's address has its own.
  cache_.emplace(context_.cache, request_, context_.settings.cacheSize, now);
  if (std::optional<store::CacheHit> copy = cache_->TakeServable()) {
    ServeCopy(std::move(*copy));
    return Next::kStop;
  }
  // The cache's validators let the server answer with a confirmation instead of the whole body.
  HeaderList extra = cache_->Validators();
  // A log-in goes with the one request it was given for, never on to a redirect's.
  sentLogin_ = std::exchange(login_, std::nullopt);
  if (sentLogin_) extra.push_back({"Authorization", BasicAuthorization(*sentLogin_)});
  // Cookies are sent only when there is a jar and cookieMode is not 0.
  if (context_.cookies != nullptr && context_.settings.cookieMode != 0) {
    std::string cookies = context_.cookies->HeaderFor(request_.url, now);
    if (!cookies.empty()) extra.push_back({"Cookie", std::move(cookies)});
  }
  result = BuildHttpRequest(context_.browser, request_, target_, route_,
                            context_.settings.userAgent, extra, &text_);
  // The request and the CONNECT text are counted together; if room for them cannot be had, the
  // fetch fails with kErrorNoMemory.
  if (result == 0 && !requestMemory_.Resize(static_cast<int64_t>(text_.bytes.size() +
                                                                  text_.connect.size()))) {
    result = kErrorNoMemory;
  }
  if (result != 0) {
    Fail(result);
    return Next::kStop;
  }
  state_ = State::kWaitStream;
  return Next::kGoOn;
}

// Hands a cached copy to the client as a response for the request's own address, with the whole
// body in one Body call.
void HttpChannel::ServeCopy(store::CacheHit hit) {
  FetchResponse response = std::move(hit.response);
  response.url = request_.url;
  response.secure = target_.secure;
  response.fromCache = true;
  // A copy stored without a type gets one guessed from the path, as a network response does.
  if (response.mimeType.empty()) response.mimeType = GuessMimeType(target_.path);
  status_ = response.status;
  statusText_ = response.reason;
  ReportChannelState(THTTP_CHANNEL_STATE_FROM_CACHE);
  const auto size = static_cast<int64_t>(hit.body.size());
  events_.SetProgress(0, size);
  bool goesOn = events_.Response(response);
  if (goesOn && size > 0) {
    events_.SetProgress(size, size);
    goesOn = events_.Body(hit.body.data(), hit.body.size());
  }
  // Response or Body returned false: no Complete is sent, and the fetch just ends.
  if (!goesOn) {  // the client cancelled the fetch
    over_ = true;
    state_ = State::kOver;
    return;
  }
  Finish();
}

HttpChannel::Next HttpChannel::Connect(int32_t nowMs) {
  ConnectionPool& pool = *context_.pool;
  sent_ = 0;
  // A retry after a reused connection failed skips the pool and opens a new connection.
  if (!retried_) {
    if (Connection idle = pool.TakeIdle(route_.poolKey); idle.Open()) {
      connection_ = std::move(idle);
      // A reused connection has served before, so it counts as confirmed and goes straight to
      // sending under the request time-out.
      reused_ = confirmed_ = true;
      state_ = State::kSending;
      SetDeadline(nowMs, context_.settings.requestTimeout, kErrorRequestTimeout);
      return Next::kGoOn;
    }
  }
  // The pool's limit of streams is reached: Advance is told to wait, and Connect runs again on a
  // later pass.
  if (!pool.MayOpen(context_.settings.maxStreams)) return Next::kWaitStream;
  // Resolution runs once per request; the addresses survive ConnectionFailed so the next one can
  // be tried.
  if (addresses_.empty()) {
    const int32_t resolved = Resolve();
    // No DNS ticket is free: the resolution is tried again on a later pass.
    if (resolved == SLIM_E_NOSLOT) return Next::kWaitStream;  // every ticket is taken: later
    if (resolved != 0) {
      Fail(resolved);
      return Next::kStop;
    }
  }
  const int32_t socket = pool.Open(context_.settings.maxStreams);
  // The pool has no socket to give yet: tried again later.
  if (socket == SLIM_E_WOULDBLOCK) return Next::kWaitStream;
  if (socket < 0) {
    Fail(kErrorTcpOpen);
    return Next::kStop;
  }
  connection_.socket = socket;
  reused_ = confirmed_ = false;
  // Until the first byte goes out, the connect time-out applies, reported as kErrorRequestTimeout.
  SetDeadline(nowMs, context_.settings.connectTimeout, kErrorRequestTimeout);
  // An immediate refusal goes through ConnectionFailed, which may move on to the host's next
  // address.
  if (slimTCPConnectPeer(socket, &addresses_[addressIndex_], route_.port) == SLIM_E_FAILED) {
    return ConnectionFailed(kErrorTcpConnect);
  }
  // Connected at once or on the way: the first byte that goes out tells.
  if (route_.tunnel) {
    state_ = State::kTunnel;
    return Next::kGoOn;
  }
  if (target_.secure) return StartTls();
  state_ = State::kSending;
  return Next::kGoOn;
}

int32_t HttpChannel::Resolve() {
  // Asks for the host's addresses, then reads them at once; the ticket is given back in every case
  // where one was taken.
  const int32_t ticket = slimDNSRequestResolvePeer(context_.dnsTickets, route_.host.data(),
                                                   static_cast<int32_t>(route_.host.size()));
  if (ticket == SLIM_E_NOSLOT) return SLIM_E_NOSLOT;
  if (ticket < 0) return kErrorBadHostName;
  TSlimIPAddress found[kMaxAddresses];
  int32_t flags[kMaxAddresses];
  int32_t count = SLIM_E_NOTFOUND;
  // Unless slimDNSIsResolvedPeer returns 0 for the ticket, no address is read and the result is
  // kErrorHostNotFound.
  if (slimDNSIsResolvedPeer(context_.dnsTickets, ticket) == 0) {
    count = slimDNSGetAddressPeer(context_.dnsTickets, ticket, found, kMaxAddresses, flags);
  }
  slimDNSRequestCancelPeer(context_.dnsTickets, ticket);
  if (count <= 0) return kErrorHostNotFound;
  // At most kMaxAddresses are kept, even if the peer reports more.
  addresses_.assign(found, found + std::min(count, kMaxAddresses));
  addressIndex_ = 0;
  return 0;
}

HttpChannel::Next HttpChannel::StartTls() {
  // Tells an out-of-memory failure apart from any other, so the fetch fails with the right code.
  bool noMemory = false;
  SSL_CTX* tls = context_.tls->Get(context_.roots, &noMemory);
  if (tls != nullptr) {
    connection_.tls = TlsConnection::Create(tls, connection_.socket, target_.host,
                                            context_.UtcNow(), &noMemory);
  }
  if (!connection_.tls) {
    Fail(noMemory ? kErrorNoMemory : kErrorSslConnect);
    return Next::kStop;
  }
  state_ = State::kHandshake;
  return Next::kGoOn;
}

HttpChannel::Next HttpChannel::Tunnel(int32_t nowMs) {
  // The CONNECT request goes out first, as the request-header hook left it.
  while (!reader_ && sent_ < text_.connect.size()) {
    const int32_t written = Write(text_.connect.data() + sent_, text_.connect.size() - sent_);
    if (written == SLIM_E_WOULDBLOCK) return Next::kWaitSocket;
    if (written < 0) return ConnectionFailed(written);
    Confirm(nowMs);
    sent_ += static_cast<size_t>(written);
  }
  if (!reader_) reader_ = std::make_unique<ResponseReader>(/*headRequest=*/true);
  // Then the proxy's answer: 2xx opens the tunnel, and whatever follows it is the server's.
  TunnelAnswer answer;
  for (;;) {
    const int32_t got = Read(context_.buffer, ChannelContext::kBufferSize);
    if (got == SLIM_E_WOULDBLOCK) return Next::kWaitSocket;
    int32_t result = got;
    if (got > 0) result = reader_->Read(context_.buffer, static_cast<size_t>(got), answer);
    // 0 from Read is the end of the stream: the reader decides whether the answer was whole.
    if (got == 0) result = reader_->ReadEnd(answer);
    if (result == ResponseReader::kMore) continue;
    // A read error, an unreadable answer or a status outside 2xx all end in the failure below.
    if (result != ResponseReader::kDone || answer.status / 100 != 2) break;
    // Bytes after the proxy's head in the same read are the server's first TLS bytes: of 120 read
    // with a 39-byte head, 81 are prepended to the TLS stream.
    const size_t used = got > 0 ? reader_->UsedOfLastPiece() : 0;
    reader_.reset();
    if (StartTls() == Next::kStop) return Next::kStop;
    if (got > 0) connection_.tls->Prepend(context_.buffer + used, static_cast<size_t>(got) - used);
    return Next::kGoOn;
  }
  Fail(kErrorSslConnect);  // the proxy refused the tunnel, or its answer made no sense
  return Next::kStop;
}

HttpChannel::Next HttpChannel::Handshake(int32_t nowMs) {
  TlsConnection& tls = *connection_.tls;
  for (;;) {
    const TlsConnection::Result result = tls.Handshake();
    // Any handshake bytes sent confirm the connection and move it to the request time-out.
    if (tls.SentAny()) Confirm(nowMs);
    switch (result) {
      case TlsConnection::kDone:
        state_ = State::kSending;
        sent_ = 0;
        SetDeadline(nowMs, context_.settings.requestTimeout, kErrorRequestTimeout);
        return Next::kGoOn;
      case TlsConnection::kWouldBlock:
        // TLS may need the socket to become readable or writable; AwaitSocket checks that
        // direction.
        waitFor_ = tls.WaitsFor();
        return Next::kWaitSocket;
      case TlsConnection::kCertificateHeld: {
        // The same first certificate, accepted before for this host and port, is taken without
        // asking.
        if (AcceptedBefore(tls)) {
          tls.AnswerCertificate(true);
          continue;
        }
        const CertificateQuestion question{request_.url, target_.host, target_.port,
                                           tls.CertificateFailures(), tls.OfferedChain()};
        answer_ = std::make_shared<FetchAnswer>();
        const Said said = Settle(Question::kCertificate, events_.Certificate(question, answer_));
        // The deadline is dropped and Advance waits for the user's answer, then calls TakeAnswer.
        if (said == Said::kLater) {
          hasDeadline_ = false;
          return Next::kStop;
        }
        AnswerCertificate(said == Said::kYes);
        continue;
      }
      case TlsConnection::kSocketFailed:
        // A failure before any byte went out counts as a connect failure, so the next address may
        // be tried.
        return ConnectionFailed(confirmed_ ? kErrorSslHandshake : kErrorTcpConnect);
      case TlsConnection::kClosed:
        // The server closed while the user looked at its certificate: a new connection is made,
        // and AcceptedBefore lets it through.
        if (acceptedHere_) return ConnectionFailed(kErrorSslHandshake);
        Fail(kErrorSslHandshake);
        return Next::kStop;
      default:
        Fail(kErrorSslHandshake);
        return Next::kStop;
    }
  }
}

HttpChannel::Next HttpChannel::Send(int32_t nowMs) {
  // Partial writes add up in `sent_` until the whole request is out, across passes when the socket
  // blocks.
  while (sent_ < text_.bytes.size()) {
    const int32_t written = Write(text_.bytes.data() + sent_, text_.bytes.size() - sent_);
    if (written == SLIM_E_WOULDBLOCK) return Next::kWaitSocket;
    if (written < 0) return ConnectionFailed(written);
    Confirm(nowMs);
    sent_ += static_cast<size_t>(written);
  }
  // A new reader for each response; for HEAD it expects no body.
  reader_ = std::make_unique<ResponseReader>(request_.method == "HEAD");
  state_ = State::kReceiving;
  SetDeadline(nowMs, context_.settings.responseTimeout, kErrorResponseTimeout);
  return Next::kGoOn;
}

HttpChannel::Next HttpChannel::Receive(int32_t nowMs) {
  // What a fetch may take in one pass counts the bytes it reads and, for a compressed body, the
  // bytes they inflate to: a piece of a few kilobytes may stand for megabytes.
  reader_->SetRoom(ChannelContext::kBytesPerPass);
  // Held bytes are waited on by this side, not the server, so the response deadline starts over.
  if (reader_->Holding()) {  // the server is not what the fetch waited for
    SetDeadline(nowMs, context_.settings.responseTimeout, kErrorResponseTimeout);
  }
  for (int32_t taken = 0; taken < ChannelContext::kBytesPerPass;) {
    // The deadline starts over so the client's delay does not count against the server.
    if (events_.BodyHeld()) {  // the client has not taken what came: nothing more is read
      SetDeadline(nowMs, context_.settings.responseTimeout, kErrorResponseTimeout);
      return Next::kStop;
    }
    int32_t result;
    if (reader_->Holding()) {
      // Bytes that came before wait to be inflated: nothing more is read until they are.
      result = reader_->Resume(*this);
      // The room ran out with bytes still held: the pass ends and is marked full so the caller
      // returns at once.
      if (result == ResponseReader::kMore && reader_->Holding()) {
        passFull_ = true;
        return Next::kStop;
      }
    } else {
      const int32_t got = Read(context_.buffer, ChannelContext::kBufferSize);
      if (got == SLIM_E_WOULDBLOCK) return Next::kWaitSocket;
      result = got;
      if (got > 0) {
        // Only bytes read from the socket count toward the pass's limit.
        taken += got;
        SetDeadline(nowMs, context_.settings.responseTimeout, kErrorResponseTimeout);
        result = reader_->Read(context_.buffer, static_cast<size_t>(got), *this);
      } else if (got == 0) {
        result = reader_->ReadEnd(*this);
        // An end of stream inside a TLS connection is reported as a TLS read failure.
        if (result == kErrorTcpRead && connection_.tls) result = kErrorSslRead;
      }
    }
    // A callback may have ended the fetch: the client cancelled or OnHead failed it.
    if (over_) return Next::kStop;
    if (result == ResponseReader::kDone || result == ResponseReader::kStopped) {
      // Stopped without being over: a redirect's body went on too long to be read to its end.
      ResponseEnded(result == ResponseReader::kDone && reader_->KeepAlive());
      // A question held for its answer (redirect, log-in) stops the pass: no reader until then.
      return over_ || asked_ != Question::kNone ? Next::kStop : Next::kGoOn;
    }
    if (result < 0) {
      const bool cut = result == kErrorTcpRead || result == kErrorSslRead;
      // A cut before any response started may be a kept-alive connection the server closed: it is
      // retried once on a new connection rather than failed.
      if (cut && !reader_->Started()) return ConnectionFailed(result);
      Fail(result);
      return Next::kStop;
    }
  }
  passFull_ = true;  // enough for this pass; Pump comes back at once
  return Next::kStop;
}

int32_t HttpChannel::Write(const char* data, size_t length) {
  // Caps a write at 2^30 bytes so its length fits an int32_t.
  const auto piece = static_cast<int32_t>(std::min<size_t>(length, 1 << 30));
  if (!connection_.tls) {
    const int32_t written = slimTCPWritePeer(connection_.socket, data, piece);
    // A write of 0 bytes is treated like one that would block.
    if (written == SLIM_E_WOULDBLOCK || written == 0) {
      waitFor_ = SLIM_NET_WRITE;
      return SLIM_E_WOULDBLOCK;
    }
    // A failure before any byte went out is reported as a connect failure.
    if (written < 0) return confirmed_ ? kErrorTcpWrite : kErrorTcpConnect;
    return written;
  }
  int32_t written = 0;
  switch (connection_.tls->Write(data, piece, &written)) {
    case TlsConnection::kDone: return written;
    case TlsConnection::kWouldBlock:
      waitFor_ = connection_.tls->WaitsFor();
      return SLIM_E_WOULDBLOCK;
    default: return kErrorSslWrite;
  }
}

int32_t HttpChannel::Read(char* buffer, int32_t size) {
  if (!connection_.tls) {
    const int32_t got = slimTCPReadPeer(connection_.socket, buffer, size);
    if (got == SLIM_E_WOULDBLOCK) waitFor_ = SLIM_NET_READ;
    // Other negative results become kErrorTcpRead; 0 is the end of the stream and passes through.
    return got >= 0 || got == SLIM_E_WOULDBLOCK ? got : kErrorTcpRead;
  }
  int32_t got = 0;
  switch (connection_.tls->Read(buffer, size, &got)) {
    case TlsConnection::kDone: return got;
    case TlsConnection::kWouldBlock:
      waitFor_ = connection_.tls->WaitsFor();
      return SLIM_E_WOULDBLOCK;
    // A TLS close reads as the end of the stream.
    case TlsConnection::kClosed: return 0;
    default: return kErrorSslRead;
  }
}

void HttpChannel::Confirm(int32_t nowMs) {
  // Only the first byte that goes out counts; later calls change nothing, so the deadline is set
  // once.
  if (confirmed_) return;
  confirmed_ = true;
  SetDeadline(nowMs, context_.settings.requestTimeout, kErrorRequestTimeout);
}

HttpChannel::Next HttpChannel::ConnectionFailed(int32_t code) {
  DropConnection();
  // Branches are tried in order: one retry for a reused connection, one for a certificate accepted
  // here, then the next address only while nothing was ever sent; otherwise the fetch fails.
  if (reused_ && !retried_) {
    retried_ = true;  // the server closed the kept-alive connection as the request went out
  } else if (acceptedHere_) {
    // The server gave up while the user looked at its certificate: a new connection, on which
    // the certificate the user accepted is taken without asking again.
    acceptedHere_ = false;
  } else if (!confirmed_ && addressIndex_ + 1 < addresses_.size()) {
    ++addressIndex_;  // the next address of the host
  } else {
    Fail(code);
    return Next::kStop;
  }
  // Starts over from getting a stream, keeping the resolved addresses and the request text.
  reader_.reset();
  hasDeadline_ = false;  // a stream may take a while to come free; its own time-outs follow
  state_ = State::kWaitStream;
  return Next::kGoOn;
}

void HttpChannel::SetDeadline(int32_t nowMs, int32_t timeoutMs, int32_t code) {
  // A time-out of 0 or less means no deadline at all.
  hasDeadline_ = timeoutMs > 0;
  deadline_ = TickAfter(nowMs, timeoutMs);
  deadlineCode_ = code;
}

bool HttpChannel::OnHead(const FetchResponse& head) {
  // A head arrived, so the connection served and a later close is not retried as a certificate
  // wait.
  acceptedHere_ = false;  // the connection served
  status_ = head.status;
  statusText_ = head.reason;
  announcedLength_ = reader_->AnnouncedLength();
  const int64_t now = context_.UtcNow();
  // Cookies are taken from every response, redirects and refused log-ins included.
  if (context_.cookies != nullptr && context_.settings.cookieMode != 0) {
    for (const Header& header : head.headers) {
      if (EqualsNoCase(header.name, "Set-Cookie")) {
        context_.cookies->SetFromHeader(request_.url, header.value, now, request_.pageUrl);
      }
    }
  }
  ReportChannelState(THTTP_CHANNEL_STATE_STATUS);
  // A log-in the request sent is kept once the server took it, and dropped when it turned it
  // down, so that it is asked for again rather than sent again.
  loginRefused_ = false;
  if (std::optional<store::Login> sent = std::exchange(sentLogin_, std::nullopt)) {
    // A 401 after sending a log-in means it was refused: it is forgotten under the realm it was
    // asked for, else kept there.
    loginRefused_ = status_ == 401;
    if (context_.logins != nullptr) {
      if (loginRefused_) {
        context_.logins->Forget(request_.url, loginRealm_);
      } else {
        context_.logins->Keep(request_.url, loginRealm_, std::move(*sent));
      }
    }
  }
  // A 401 with a Basic challenge is kept, with up to kMaxDiscarded bytes of its body, to deliver
  // if the user gives no log-in; one without such a challenge is delivered as any response.
  if (status_ == 401) {
    if (std::optional<std::string> realm = LoginRealm(head.headers)) {
      loginRealm_ = std::move(*realm);
      kept_ = Delivered(head);
      keptBody_.clear();
      then_ = Then::kAskLogin;
      return true;
    }
  }
  if (IsRedirect(status_)) {
    FetchRequest next;
    int32_t result =
        RedirectedRequest(request_, status_, store::FindHeader(head.headers, "Location"), &next);
    // Only a redirect that could be followed counts against the limit.
    if (result == 0 && redirects_ >= Loader::kMaxRedirects) result = kErrorTooManyRedirects;
    if (result != 0) {
      Fail(result);
      // Returning false stops the reader; the failure is already reported.
      return false;
    }
    redirect_ = std::move(next);
    then_ = Then::kRedirect;
    return true;
  }
  // The cache may answer the head with a stored copy to serve instead; this response's body is
  // then discarded.
  if (std::optional<store::CacheHit> copy = cache_->Head(head, now)) {
    copy_ = std::move(copy);
    then_ = Then::kServeCopy;
    return true;
  }
  // Asked for again at most once per address, since requestedAgain_ stays set until a redirect.
  if (cache_->Refetch() && !requestedAgain_) {
    then_ = Then::kRequestAgain;
    return true;
  }
  // Only this path hands the response to the client; all the others wait for its end.
  events_.SetProgress(0, announcedLength_);
  if (!events_.Response(Delivered(head))) over_ = true;
  return !over_;
}

FetchResponse HttpChannel::Delivered(const FetchResponse& head) const {
  FetchResponse response = head;
  response.url = request_.url;
  response.secure = target_.secure;
  if (response.mimeType.empty()) response.mimeType = GuessMimeType(target_.path);
  return response;
}

bool HttpChannel::OnBody(const char* data, size_t length) {
  // Bodies not for the client are counted; past kMaxDiscarded the reader is stopped, so a
  // 70,000-byte redirect body ends as kStopped and its connection is not given back.
  if (then_ != Then::kDeliver) {
    discarded_ += static_cast<int64_t>(length);
    if (then_ == Then::kAskLogin && discarded_ <= kMaxDiscarded) keptBody_.append(data, length);
    return discarded_ <= kMaxDiscarded;
  }
  // The cache sees each piece before the client does.
  cache_->Body(data, length);
  events_.SetProgress(reader_->BodyBytes(), announcedLength_);
  if (!events_.Body(data, length)) over_ = true;
  return !over_;
}

void HttpChannel::ReportChannelState(int32_t state) {
  // `statusReported_` holds between any other state and DONE, so Fail sends DONE only when
  // something was reported before it.
  statusReported_ = state != THTTP_CHANNEL_STATE_DONE;
  if (context_.browser == nullptr || context_.browser->httpCacheMaintenanceProc == nullptr) return;
  THTTPChannelContent content{};
  content.state = state;
  content.status = status_;
  content.statusText = statusText_.empty() ? nullptr : statusText_.c_str();
  content.address = request_.url.c_str();
  context_.browser->httpCacheMaintenanceProc(&content, this, 0);
}

void HttpChannel::ResponseEnded(bool keepAlive) {
  // A connection given back is moved into the pool; DropConnection then closes whatever the
  // channel still holds.
  if (keepAlive) context_.pool->GiveBack(route_.poolKey, std::move(connection_));
  DropConnection();
  reader_.reset();
  switch (then_) {
    case Then::kDeliver:
      cache_->Complete(context_.UtcNow());
      Finish();
      break;
    case Then::kServeCopy:
      ServeCopy(std::move(*copy_));
      break;
    case Then::kRedirect:
      FollowRedirect();
      break;
    case Then::kAskLogin:
      AskLogin();
      break;
    case Then::kRequestAgain:
      // The copy the server confirmed could not be read: the address is asked for anew.
      ReportChannelState(THTTP_CHANNEL_STATE_DONE);
      requestedAgain_ = true;
      StartOver();
      break;
  }
}

void HttpChannel::FollowRedirect() {
  // The finished response is reported DONE before the user is asked about the redirect.
  ReportChannelState(THTTP_CHANNEL_STATE_DONE);
  const FetchRedirect redirect{status_, request_.url, redirect_->url, redirect_->method};
  answer_ = std::make_shared<FetchAnswer>();
  switch (Settle(Question::kRedirect, events_.Redirect(redirect, answer_))) {
    case Said::kYes: GoToRedirect(); break;
    case Said::kNo: Fail(kErrorRedirectCancelled); break;
    case Said::kLater: break;
  }
}

HttpChannel::Said HttpChannel::Settle(Question question, Decision decision) {
  // The answer was given during the question itself: its yes or no is taken, and a log-in answer
  // stays open for TakeLogin to read.
  if (!answer_->Waiting()) {  // answered inside the question
    const bool yes = answer_->Yes();
    if (question != Question::kLogin) answer_->Close();
    return yes ? Said::kYes : Said::kNo;
  }
  // The client will answer later: `asked_` makes Advance wait for it.
  if (decision == Decision::kHold) {
    asked_ = question;
    return Said::kLater;
  }
  answer_->Close();
  // A log-in goes on only with the user and password an answer gives.
  return decision == Decision::kGoOn && question != Question::kLogin ? Said::kYes : Said::kNo;
}

void HttpChannel::TakeAnswer(int32_t nowMs) {
  // `asked_` is cleared first, so anything this step asks starts a new wait.
  const Question question = std::exchange(asked_, Question::kNone);
  const bool yes = answer_->Yes();
  switch (question) {
    case Question::kRedirect:
      answer_->Close();
      if (yes) {
        GoToRedirect();
      } else {
        Fail(kErrorRedirectCancelled);
      }
      break;
    case Question::kLogin:
      TakeLogin(yes);
      break;
    case Question::kCertificate:
      answer_->Close();
      AnswerCertificate(yes);
      // Recorded so that a server closing during the wait leads to a new connection rather than a
      // failure.
      acceptedHere_ = yes;
      SetDeadline(nowMs, context_.settings.requestTimeout, kErrorRequestTimeout);
      break;
    case Question::kNone:
      break;
  }
}

void HttpChannel::AskLogin() {
  // Tells the user whether the log-in just sent was refused.
  const LoginChallenge challenge{request_.url, loginRealm_, loginRefused_};
  answer_ = std::make_shared<FetchAnswer>();
  const Said said = Settle(Question::kLogin, events_.Login(challenge, answer_));
  // An answer given at once is acted on now; otherwise TakeAnswer acts on it later.
  if (said != Said::kLater) TakeLogin(said == Said::kYes);
}

void HttpChannel::TakeLogin(bool yes) {
  if (yes) {
    // The log-in goes with the next request, which StartOver makes from the same address.
    login_ = store::Login{answer_->User(), answer_->Password()};
    answer_->Close();
    kept_ = FetchResponse{};
    keptBody_.clear();
    ReportChannelState(THTTP_CHANNEL_STATE_DONE);
    StartOver();
    return;
  }
  answer_->Close();
  // Declined: the kept 401 and its body go to the client as the result.
  DeliverKept();
}

void HttpChannel::DeliverKept() {
  const auto size = static_cast<int64_t>(keptBody_.size());
  // The whole kept body is here already, so progress is set to it in full.
  events_.SetProgress(size, size);
  if (!events_.Response(kept_) || (size > 0 && !events_.Body(keptBody_.data(), keptBody_.size()))) {
    over_ = true;  // the client cancelled the fetch
    state_ = State::kOver;
    return;
  }
  Finish();
}

bool HttpChannel::AcceptedBefore(const TlsConnection& tls) const {
  // Compares the first certificate of the offered chain with the one stored for this host and
  // port.
  if (context_.acceptedCertificates == nullptr || tls.OfferedChain().empty()) return false;
  const auto found = context_.acceptedCertificates->find(target_.Authority());
  return found != context_.acceptedCertificates->end() &&
         found->second == tls.OfferedChain().front();
}

void HttpChannel::AnswerCertificate(bool accept) {
  if (!connection_.tls) return;
  if (accept && context_.acceptedCertificates != nullptr &&
      !connection_.tls->OfferedChain().empty()) {
    (*context_.acceptedCertificates)[target_.Authority()] = connection_.tls->OfferedChain().front();
  }
  connection_.tls->AnswerCertificate(accept);
}

void HttpChannel::GoToRedirect() {
  // Counts toward Loader::kMaxRedirects, and allows the new address one request again.
  ++redirects_;
  request_ = std::move(*redirect_);
  requestedAgain_ = false;
  StartOver();
}

void HttpChannel::StartOver() {
  // Resets what belongs to one request; `redirects_`, `login_` and `loginRealm_` are kept so the
  // next Begin can send the log-in and the redirect count goes on.
  cache_.reset();
  text_ = HttpRequestText{};
  addresses_.clear();
  addressIndex_ = 0;
  reused_ = retried_ = confirmed_ = acceptedHere_ = false;
  then_ = Then::kDeliver;
  redirect_.reset();
  copy_.reset();
  discarded_ = 0;
  announcedLength_ = -1;
  status_ = 0;
  statusText_.clear();
  hasDeadline_ = false;
  sent_ = 0;
  state_ = State::kStart;
}

void HttpChannel::Finish() {
  // The connection is given up before the client hears of the end.
  DropConnection();
  over_ = true;
  state_ = State::kOver;
  ReportChannelState(THTTP_CHANNEL_STATE_DONE);
  events_.Complete();
}

void HttpChannel::Fail(int32_t code) {
  DropConnection();
  over_ = true;
  state_ = State::kOver;
  if (statusReported_) ReportChannelState(THTTP_CHANNEL_STATE_DONE);
  events_.Fail(code);
}

void HttpChannel::DropConnection() {
  // The pool closes the socket and any TLS state, even a TLS connection whose socket is no longer
  // open.
  if (connection_.Open() || connection_.tls) context_.pool->Close(connection_);
}

}  // namespace nfkit::net
