// Fetching one address: the kit's loader over the port's name-lookup, TCP and file peers.
//
//   nfkit::net::Loader loader(browser);
//   FetchId id = loader.Start({.url = "http://example.org/"}, &client);
//   while (loader.Pump(now) >= 0) ...    // the client hears of the response from inside Pump
//
// The loader never calls a client from inside Start or Cancel, only from Pump, and never again
// for a fetch after its OnComplete or OnFailed, or after Cancel. Everything runs on the kit's one
// thread; Pump never waits longer than one readiness check of a peer.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "platform/netfront/include/nf_browser.h"

namespace nfkit::net {

struct Header {
  std::string name;
  std::string value;
};
using HeaderList = std::vector<Header>;

struct FetchRequest {
  std::string url;             // absolute: http:, https:, file: or about:
  std::string method = "GET";  // GET, POST, HEAD
  HeaderList headers;          // further request headers (Referer, Content-Type of a form)
  std::string body;            // POST body
};

struct FetchResponse {
  std::string url;             // the address the response is for
  int32_t status = 0;          // HTTP status; 200 for a file: or about: content
  std::string reason;          // HTTP reason phrase
  HeaderList headers;
  std::string mimeType;        // from Content-Type (lower case, without parameters), else guessed
  std::string charset;         // from Content-Type, else empty
  int64_t contentLength = -1;  // bytes of the body once decoded when known (file:), else the
                               // Content-Length of an unencoded body, else -1
};

// The kit's content error codes with which a fetch fails (the application's error notice shows
// each with its own text).
enum ContentError : int32_t {
  kErrorGeneric = -1,                // anything else: a malformed response or address, an
                                     // address the loader cannot fetch, a corrupt body
  kErrorNoMemory = -6,
  kErrorTooManyContinues = -174,     // interim responses without end
  kErrorResponseHeaderTooBig = -175,
  kErrorRequestHeaderTooBig = -177,
  kErrorRequestTimeout = -188,       // connecting and sending took longer than their time-outs
  kErrorResponseTimeout = -187,      // no byte of the response came within its time-out
  kErrorTcpWrite = -193,
  kErrorTcpRead = -194,              // also: the connection closed before the response ended
  kErrorTcpConnect = -195,           // refused, unreachable
  kErrorTcpOpen = -196,
  kErrorHostNotFound = -197,
  kErrorBadHostName = -200,          // a host name the lookup cannot take
  kErrorFileRead = -299,
  kErrorFileOpen = -300,
};

class FetchClient {
 public:
  virtual ~FetchClient() = default;
  virtual void OnResponse(const FetchResponse& response) = 0;
  // Body bytes, de-chunked and inflated.
  virtual void OnBody(const char* data, size_t length) = 0;
  virtual void OnComplete() = 0;
  // One of the ContentError codes.
  virtual void OnFailed(int32_t contentError) = 0;
};

using FetchId = int32_t;  // > 0

struct NetSettings {
  std::string userAgent;
  int32_t connectTimeout = 30000;   // ms
  int32_t requestTimeout = 30000;
  int32_t responseTimeout = 30000;
  int32_t maxStreams = 4;           // connections open at once
};

// Progress of one fetch, for the window's loading information.
struct FetchProgress {
  int64_t received = 0;  // body bytes so far, as they came (before inflating)
  int64_t total = -1;    // the length the server or the file announced; -1 unknown
};

// The kit's own keep-alive check of an idle pooled connection, for the browser's
// streamPool.keepAliveProc[0]: a one-byte look at the socket. 0 the peer closed it, -2 it would
// block (still open), -1 it failed or bytes came that nobody asked for (not to be used again).
int32_t DefaultKeepAliveCheck(void* pool, int32_t socket, void* tls);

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

  void SetSettings(const NetSettings& settings);
  FetchId Start(FetchRequest request, FetchClient* client);  // 0 when it cannot start (no memory)
  void Cancel(FetchId id);
  // {0, -1} for a fetch that has ended or was never started.
  FetchProgress Progress(FetchId id) const;
  // Moves every fetch on as far as it can now. 0: there is more to do at once; > 0: ms until a
  // fetch must be looked at again; -1: no fetch under way (an idle pool of kept-alive connections
  // does not count). When no fetch could move, it waits for one awaited socket with one
  // readiness check of a peer (at most 100 ms), and moves that fetch on if it became ready.
  int32_t Pump(int32_t nowMs);
  // Closes every kept-alive connection.
  void CloseIdleConnections();

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace nfkit::net
