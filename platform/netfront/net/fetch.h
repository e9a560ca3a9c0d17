// Fetching one address: the kit's loader over the port's name-lookup, TCP and file peers.
//
//   nfkit::net::Loader loader(browser);
//   loader.SetStores(&cookieJar, &httpCache);      // the library's; either may be null
//   loader.SetTrustedRoots(certificateDatabase);   // the roots HTTPS servers are checked against
//   loader.SetLoginStore(&logins);                 // log-ins the user gave, for this session
//   FetchId id = loader.Start({.url = "https://example.org/"}, &client);
//   while (loader.Pump(now) >= 0) ...    // the client hears of the response from inside Pump
//
// HTTP and HTTPS fetches go through the proxy of the settings when it is on, send the cookie
// jar's cookies and hand each Set-Cookie to it, are answered from the HTTP cache when it holds a
// fresh copy (or any copy, for a move through the history), and follow redirects to the final
// address, which the response names. A fetch asks its client before it follows a redirect, when
// a server asks for a log-in and when a server's certificate does not verify; it waits for an
// answer given later as long as it takes (FetchAnswer). A client may also take body bytes more
// slowly than they come (OnBodyData): the fetch then reads no more until it has taken them.
// A fetch takes at most 64 KB in one Pump, counting the bytes it reads and those a compressed
// body inflates to, and never more of a body than its client can hold (MaxBodyBytes).
//
// The loader never calls a client from inside Start or Cancel, only from Pump, and never again
// for a fetch after its OnComplete or OnFailed, or after Cancel. Everything runs on the kit's one
// thread; Pump never waits longer than one readiness check of a peer.
#pragma once

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/netfront/http/message.h"
#include "platform/netfront/include/app/nf_browser.h"

namespace nfkit::store {
class CookieJar;
class HttpCache;
class LoginStore;
}  // namespace nfkit::store

namespace nfkit::net {

// How a fetch uses the HTTP cache (GET only; other methods never take a copy from it).
enum class CacheUse {
  kNormal,   // a fresh copy is served without the network; a stale one is asked about (304)
  kHistory,  // a move through the history: any copy kept is served as it is
  kReload,   // every copy counts as stale: the server is asked (a copy it confirms is served)
};

struct FetchRequest {
  std::string url;             // absolute: http:, https:, file: or about:
  std::string method = "GET";  // GET, POST, HEAD
  HeaderList headers;          // further request headers (Referer, Content-Type of a form)
  std::string body;            // POST body
  // The address of the page the fetch serves (an image, a style sheet, a frame); empty when the
  // fetch is the page itself. The cookie jar's first-party rule reads it.
  std::string pageUrl;
  CacheUse cache = CacheUse::kNormal;
};

// The kit's content error codes with which a fetch fails (the application's error notice shows
// each with its own text).
enum ContentError : int32_t {
  kErrorGeneric = -1,                // anything else: a malformed response or address, an
                                     // address the loader cannot fetch (file: while local files
                                     // are off, too), a corrupt body
  kErrorNoMemory = -6,
  kErrorTooManyContinues = -174,     // interim responses without end
  kErrorResponseHeaderTooBig = -175,
  kErrorRequestHeaderTooBig = -177,
  kErrorRedirectCancelled = -179,    // the client refused to follow a redirect
  kErrorBadRedirect = -180,          // a redirect without a Location the loader can follow
  kErrorRequestTimeout = -188,       // connecting and sending took longer than their time-outs
  kErrorResponseTimeout = -187,      // no byte of the response came within its time-out
  kErrorSslWrite = -189,
  kErrorSslRead = -190,              // also: the TLS connection closed before the response ended
  kErrorSslHandshake = -191,         // the handshake failed, or the server's certificate did not
                                     // verify against the trusted roots and the host name
  kErrorSslConnect = -192,           // the TLS connection could not be set up (a proxy refused
                                     // the tunnel, the TLS engine could not start)
  kErrorTcpWrite = -193,
  kErrorTcpRead = -194,              // also: the connection closed before the response ended
  kErrorTcpConnect = -195,           // refused, unreachable
  kErrorTcpOpen = -196,
  kErrorHostNotFound = -197,
  kErrorBadHostName = -200,          // a host name the lookup cannot take
  kErrorFileRead = -299,
  kErrorFileOpen = -300,
  kErrorTooManyRedirects = -598,     // more than Loader::kMaxRedirects in a row
  kErrorContentTooBig = -600,        // the body, decoded, outgrew what its client can hold
};

// A redirect the loader is about to follow.
struct FetchRedirect {
  int32_t status = 0;     // 301, 302, 303, 307 or 308
  std::string from;       // the address that answered with the redirect
  std::string to;         // the address it names, made absolute
  std::string method;     // the method the next request will use ("GET" after a 303, ...)
};

// A server asks for a log-in (401 with a Basic challenge).
struct LoginChallenge {
  std::string url;    // the address that asked
  std::string realm;  // the realm it named (may be empty)
  // The log-in sent with the last try was turned down; the loader has dropped it from the log-in
  // store already, so that the user is asked again rather than the same log-in sent again.
  bool refused = false;
};

// Why a server's certificate did not verify (bits of CertificateQuestion::failures).
enum CertificateFailure : uint32_t {
  kCertificateUntrusted = 0x01,     // its chain does not end in a trusted root
  kCertificateExpired = 0x02,
  kCertificateNotYetValid = 0x04,
  kCertificateNameMismatch = 0x08,  // it is not for the host
  kCertificateOtherFailure = 0x10,
};

// A server's certificate did not verify: the TLS handshake waits for the answer.
struct CertificateQuestion {
  std::string url;
  std::string host;
  int32_t port = 0;
  uint32_t failures = 0;           // CertificateFailure bits
  std::vector<std::string> chain;  // DER of each certificate the server offered, its own first
};

// What a question of the loader to its client comes to.
enum class Decision {
  kGoOn,  // yes, at once
  kStop,  // no, at once
  kHold,  // later: through the FetchAnswer the question came with
};

// The answer to a question a fetch waits on. The client keeps the reference it was given with the
// question and answers once, later (or already inside the question, then returning kHold); the
// fetch goes on at the next Pump. While it waits, none of its time-outs runs.
class FetchAnswer {
 public:
  FetchAnswer() = default;
  ~FetchAnswer();  // the password is wiped
  FetchAnswer(const FetchAnswer&) = delete;
  FetchAnswer& operator=(const FetchAnswer&) = delete;

  // Yes or no (a redirect, a certificate). True when the fetch was waiting for it; false (and
  // nothing happens) when it was answered already, or the fetch has ended or was cancelled.
  bool Answer(bool yes);
  // The answer to a log-in: go on with this user and password, or not.
  bool AnswerLogin(bool ok, std::string user, std::string password);
  bool Waiting() const { return state_ == State::kWaiting; }

  // The loader's side.
  bool Yes() const { return state_ == State::kYes; }
  const std::string& User() const { return user_; }
  const std::string& Password() const { return password_; }
  void Close();  // the fetch no longer waits: later answers do nothing

 private:
  enum class State { kWaiting, kYes, kNo, kClosed };
  State state_ = State::kWaiting;
  std::string user_;
  std::string password_;
};
using FetchAnswerRef = std::shared_ptr<FetchAnswer>;

// The loader calls nothing else of the client from inside a question (OnRedirect, OnLogin,
// OnServerCertificate). Each question's default keeps to what the loader does without anybody
// to ask.
class FetchClient {
 public:
  virtual ~FetchClient() = default;
  virtual void OnResponse(const FetchResponse& response) = 0;
  // Body bytes, de-chunked and inflated.
  virtual void OnBody(const char* data, size_t length) = 0;
  virtual void OnComplete() = 0;
  // One of the ContentError codes.
  virtual void OnFailed(int32_t contentError) = 0;
  // Body bytes, for a client that may take fewer than it is given: it returns how many it took.
  // The loader keeps the rest and offers it again, from the first byte not taken, at each later
  // Pump; meanwhile it reads no more of the response, its time-out does not run, and OnComplete
  // waits until every byte was taken. By default every byte goes to OnBody.
  virtual size_t OnBodyData(const char* data, size_t length) {
    OnBody(data, length);
    return length;
  }
  // The most body bytes, decoded, that the client can hold (-1: no bound); one byte more ends
  // the fetch with kErrorContentTooBig, so that a small compressed body cannot make the loader
  // inflate without end. Asked at each piece of the body: a client may change its answer once
  // it knows what the body is for.
  virtual int64_t MaxBodyBytes() const { return -1; }
  // Asked before each redirect is followed; no ends the fetch with kErrorRedirectCancelled.
  virtual Decision OnRedirect(const FetchRedirect& /*redirect*/, const FetchAnswerRef& /*later*/) {
    return Decision::kGoOn;
  }
  // A server asks for a log-in. Only an answer with a user and password makes the request go
  // again, with them; otherwise the server's 401 page (its first 64 KB) is the response.
  virtual Decision OnLogin(const LoginChallenge& /*challenge*/, const FetchAnswerRef& /*later*/) {
    return Decision::kStop;
  }
  // The server's certificate did not verify: yes goes on with it (and the loader takes it for
  // that host and port from then on without asking), no fails with kErrorSslHandshake.
  virtual Decision OnServerCertificate(const CertificateQuestion& /*question*/,
                                       const FetchAnswerRef& /*later*/) {
    return Decision::kStop;
  }
};

using FetchId = int32_t;  // > 0

struct ProxySettings {
  bool enabled = false;   // on with a host: every http: and https: fetch goes through it
  std::string host;       // a name or an IPv4 address
  int32_t httpPort = 8080;   // for http: addresses (requests in absolute form)
  int32_t httpsPort = 8080;  // for https: addresses (a CONNECT tunnel)
};

// The preferences the loader follows. The application's preference sets fill them.
struct NetSettings {
  std::string userAgent;
  ProxySettings proxy;
  int32_t connectTimeout = 30000;   // ms
  int32_t requestTimeout = 30000;
  int32_t responseTimeout = 30000;
  int32_t maxStreams = 4;           // connections open at once
  // The HTTP cache's limits, applied to the cache of SetStores.
  int64_t cacheSize = 0x500000;     // bytes
  int32_t cacheEntries = 500;
  int32_t cookieMode = 1;           // 0: no cookie is sent or taken; any other value: cookies on
  bool localFilesOff = false;       // file: addresses fail with kErrorGeneric
};

// Progress of one fetch, for the window's loading information.
struct FetchProgress {
  int64_t received = 0;  // body bytes so far, as they came (before inflating)
  int64_t total = -1;    // the length the server or the file announced; -1 unknown
};

// The kit's own keep-alive check of an idle pooled connection, for the browser's
// streamPool.keepAliveProc[0] (plain) and [1] (TLS): a one-byte look at the socket, or, for a TLS
// connection (`tls` not null), a look through its TLS layer. 0 the peer closed it, -2 it would
// block (still open), -1 it failed or bytes came that nobody asked for (not to be used again).
int32_t DefaultKeepAliveCheck(void* pool, int32_t socket, void* tls);

// Seconds since 1970 UTC.
using UtcClock = int64_t (*)();

class Loader {
 public:
  // The browser's slots (request-header hook, cache-maintenance procedure, keep-alive checks) are
  // read at each use, so that a procedure the application installed later is the one called; a
  // null browser or slot means none (the kit's own keep-alive check). The loader takes the
  // name-lookup ticket table from slimDNSInitializePeer and holds a ticket only within one call.
  explicit Loader(TBrowser* browser);
  ~Loader();
  Loader(const Loader&) = delete;
  Loader& operator=(const Loader&) = delete;

  // Redirects followed in a row before a fetch fails with kErrorTooManyRedirects.
  static constexpr int32_t kMaxRedirects = 10;

  void SetSettings(const NetSettings& settings);
  // The library's cookie jar and HTTP cache (either may be null: none). They stay the caller's
  // and must outlive the loader, or be replaced first.
  void SetStores(store::CookieJar* cookies, store::HttpCache* cache);
  // The library's log-in store (null: none). A log-in is kept in it once a request sent with it
  // was not turned down, and dropped from it when it was. Same lifetime rule as SetStores.
  void SetLoginStore(store::LoginStore* logins);
  // The certificate database whose entries (DER) are the only roots an HTTPS server's chain may
  // end in. Read again whenever its entries have changed; null: none (no server verifies). It
  // must outlive the loader, or be replaced first.
  void SetTrustedRoots(const TCertList* roots);
  // Where cookie expiry, cache freshness and certificate validity take the time from; null: the
  // port's UTC clock peer.
  void SetUtcClock(UtcClock clock);
  FetchId Start(FetchRequest request, FetchClient* client);  // 0 when it cannot start (no memory)
  void Cancel(FetchId id);
  // {0, -1} for a fetch that has ended or was never started.
  FetchProgress Progress(FetchId id) const;
  // Moves every fetch on as far as it can now. 0: there is more to do at once; > 0: ms until a
  // fetch must be looked at again; -1: no fetch under way (an idle pool of kept-alive connections
  // does not count). When no fetch could move, it waits for one awaited socket with one
  // readiness check of a peer (at most 100 ms), and moves that fetch on if it became ready.
  int32_t Pump(int32_t nowMs);
  // Closes every kept-alive connection (plain and TLS).
  void CloseIdleConnections();

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace nfkit::net
