// A channel fetches one address of its scheme (http: and https:, file:, about:) for the loader.
// It moves on only inside Advance, which the loader calls from Pump, and tells its fetch what
// happened through FetchEvents.
#pragma once

#include <stdint.h>

#include <map>
#include <string>

#include "platform/netfront/include/port/slim_clock_peers.h"
#include "platform/netfront/net/fetch.h"

namespace nfkit::net {

class ConnectionPool;
class TlsContext;

// What a channel tells its fetch. A call that returns false means the fetch is over (its client
// cancelled it from inside the call): the channel stops at once and calls nothing more.
class FetchEvents {
 public:
  virtual ~FetchEvents() = default;
  virtual bool Response(const FetchResponse& response) = 0;
  virtual bool Body(const char* data, size_t length) = 0;
  virtual void Complete() = 0;
  virtual void Fail(int32_t contentError) = 0;
  virtual void SetProgress(int64_t received, int64_t total) = 0;
  // The client's questions (kStop also when the fetch was cancelled meanwhile).
  virtual Decision Redirect(const FetchRedirect& redirect, const FetchAnswerRef& later) = 0;
  virtual Decision Login(const LoginChallenge& challenge, const FetchAnswerRef& later) = 0;
  virtual Decision Certificate(const CertificateQuestion& question,
                               const FetchAnswerRef& later) = 0;
  // Body bytes wait for the client to take them: the channel reads no more meanwhile.
  virtual bool BodyHeld() const = 0;
};

// What the channels of one loader share.
struct ChannelContext {
  TBrowser* browser = nullptr;  // may be null
  NetSettings settings;
  ConnectionPool* pool = nullptr;
  TlsContext* tls = nullptr;
  const TCertList* roots = nullptr;         // may be null
  store::CookieJar* cookies = nullptr;      // may be null
  store::HttpCache* cache = nullptr;        // may be null
  store::LoginStore* logins = nullptr;      // may be null
  // Certificates the user accepted although they did not verify: by "host:port", the DER of the
  // server's own certificate.
  std::map<std::string, std::string>* acceptedCertificates = nullptr;
  UtcClock clock = nullptr;                 // null: the port's
  void* dnsTickets = nullptr;
  char* buffer = nullptr;       // for reading, kBufferSize bytes; free between two calls
  static constexpr int32_t kBufferSize = 16 * 1024;
  // What one fetch may read in one pass of the loop before the others get their turn.
  static constexpr int32_t kBytesPerPass = 64 * 1024;

  int64_t UtcNow() const { return clock != nullptr ? clock() : slimGetUTCTimePeer(); }
};

// The outcome of one Advance.
struct ChannelStep {
  bool moved = false;         // something happened (bytes moved, a state was left, it ended)
  bool awaitsSocket = false;  // it waits for its socket (AwaitSocket can wait for it)
  int32_t dueMs = -1;         // ms until it must be advanced again in any case (a time-out)
};

class Channel {
 public:
  virtual ~Channel() = default;
  // Moves on as far as it can without waiting. Once the fetch has ended, does nothing.
  virtual ChannelStep Advance(int32_t nowMs) = 0;
  // Waits for the awaited socket with one readiness check of a peer (at most 100 ms): true when
  // it is ready (or failed, which the next Advance finds).
  virtual bool AwaitSocket() { return false; }
};

}  // namespace nfkit::net
