// The HTTP channel: one fetch of an http: or https: address, through as many requests as its
// redirects take, each over a connection of the pool (a kept-alive one when the pool has one
// open to the same place, else a new one to an address the name lookup gives).
//
// Each request passes through: the cache (a copy it may serve ends the request here) → waiting
// for a stream (the pool's limit) → connecting (the connect time-out) → through a proxy's tunnel
// and the TLS handshake when the route asks for them, and sending the request (the request
// time-out) → receiving the response (the response time-out, counted from the last byte that
// came). A redirect starts the next request once its response has ended.
//
// The browser's cache-maintenance procedure hears of each response in channel state 1 once its
// status is known (state 3 for a copy of the cache), and in state 4 when it ends. A kept-alive
// connection that fails before the first byte of the response is replaced once by a new one, as
// the server may have closed it just as the request went out.
#pragma once

#include <stdint.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/net/cache_exchange.h"
#include "platform/netfront/net/channel.h"
#include "platform/netfront/net/connection_pool.h"
#include "platform/netfront/net/http_request.h"
#include "platform/netfront/net/response_reader.h"
#include "platform/netfront/store/login_store.h"

namespace nfkit::net {

class HttpChannel : public Channel, private ResponseReader::Sink {
 public:
  HttpChannel(const ChannelContext& context, FetchRequest request, FetchEvents& events);
  ~HttpChannel() override;  // closes the connection unless it went back to the pool

  ChannelStep Advance(int32_t nowMs) override;
  bool AwaitSocket() override;

 private:
  enum class State { kStart, kWaitStream, kTunnel, kHandshake, kSending, kReceiving, kOver };
  // What one stage asks next.
  enum class Next { kGoOn, kWaitSocket, kWaitStream, kStop };
  // What the response of the current request leads to once it has ended.
  enum class Then { kDeliver, kRedirect, kServeCopy, kRequestAgain, kAskLogin };
  // The question the fetch waits on.
  enum class Question { kNone, kRedirect, kLogin, kCertificate };
  enum class Said { kYes, kNo, kLater };

  Next Begin();
  // Serves the cache's copy as the fetch's response.
  void ServeCopy(store::CacheHit hit);
  Next Connect(int32_t nowMs);
  Next StartTls();
  Next Tunnel(int32_t nowMs);
  Next Handshake(int32_t nowMs);
  Next Send(int32_t nowMs);
  Next Receive(int32_t nowMs);
  int32_t Resolve();
  // Bytes out and in over the connection (through its TLS layer when it has one): the peers'
  // codes, or a content error.
  int32_t Write(const char* data, size_t length);
  int32_t Read(char* buffer, int32_t size);
  // The first byte went out: the connection stands, the request time-out runs.
  void Confirm(int32_t nowMs);
  // A connection failed before any answer came: tries the next address, or a new connection in
  // place of a kept-alive one, else fails with `code`.
  Next ConnectionFailed(int32_t code);
  void SetDeadline(int32_t nowMs, int32_t timeoutMs, int32_t code);
  void ReportChannelState(int32_t state);
  // The response has ended whole.
  void ResponseEnded(bool keepAlive);
  void FollowRedirect();
  void GoToRedirect();
  // Asks the client `question` (answer_ is the answer it came with): yes, no, or later.
  Said Settle(Question question, Decision decision);
  // The answer to the question the fetch waited on has come.
  void TakeAnswer(int32_t nowMs);
  void AskLogin();
  void TakeLogin(bool yes);
  // Whether a certificate the server offered may be taken without asking (accepted before).
  bool AcceptedBefore(const TlsConnection& tls) const;
  void AnswerCertificate(bool accept);
  // The kept 401 page as the fetch's response.
  void DeliverKept();
  // The response as the client sees it.
  FetchResponse Delivered(const FetchResponse& head) const;
  // Makes the channel ready for the next request of the fetch.
  void StartOver();
  void Finish();
  void Fail(int32_t code);
  void DropConnection();

  bool OnHead(const FetchResponse& head) override;
  bool OnBody(const char* data, size_t length) override;

  const ChannelContext& context_;
  FetchRequest request_;  // the current request: the next one after each redirect
  FetchEvents& events_;
  State state_ = State::kStart;
  bool over_ = false;  // the fetch ended, or its client cancelled it
  int32_t redirects_ = 0;
  bool requestedAgain_ = false;

  // The current request.
  HttpTarget target_;
  HttpRoute route_;
  HttpRequestText text_;
  Reservation requestMemory_;
  std::optional<CacheExchange> cache_;
  size_t sent_ = 0;
  std::vector<TSlimIPAddress> addresses_;
  size_t addressIndex_ = 0;
  Connection connection_;
  int32_t waitFor_ = 0;    // what the socket is awaited for (SLIM_NET_READ, SLIM_NET_WRITE)
  bool reused_ = false;    // the connection came from the pool
  bool retried_ = false;   // a failed kept-alive connection was replaced already
  bool confirmed_ = false; // a byte went out: the connection stands
  bool acceptedHere_ = false;  // the user accepted the certificate after a wait on this connection
  std::unique_ptr<ResponseReader> reader_;  // the proxy's answer to CONNECT, then the response
  Then then_ = Then::kDeliver;
  std::optional<FetchRequest> redirect_;
  std::optional<store::CacheHit> copy_;
  Question asked_ = Question::kNone;
  FetchAnswerRef answer_;
  // Log-ins: the one the next request sends, the one the current request sent, and the realm
  // each is for; the 401 page kept until the user has decided.
  std::optional<store::Login> login_;
  std::optional<store::Login> sentLogin_;
  std::string loginRealm_;
  bool loginRefused_ = false;
  FetchResponse kept_;
  std::string keptBody_;
  int64_t discarded_ = 0;  // body bytes of a response nobody reads (a redirect's)
  int64_t announcedLength_ = -1;
  bool passFull_ = false;  // the pass took all it may: the next one is due at once
  int32_t status_ = 0;
  std::string statusText_;
  bool statusReported_ = false;
  bool hasDeadline_ = false;
  int32_t deadline_ = 0;
  int32_t deadlineCode_ = 0;
};

}  // namespace nfkit::net
