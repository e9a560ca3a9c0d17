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

class FetchClient {
 public:
  virtual ~FetchClient() = default;
  virtual void OnResponse(const FetchResponse& response) = 0;
  // Body bytes, de-chunked and inflated.
  virtual void OnBody(const char* data, size_t length) = 0;
  virtual void OnComplete() = 0;
  // The kit's content error code (-197 host not found, -195 TCP connect error, -194 TCP read
  // error, -188/-187 time-outs, -300/-299 file errors, -6 no memory, -1 anything else).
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
  int64_t received = 0;  // body bytes so far
  int64_t total = -1;    // -1 unknown
};

class Loader {
 public:
  // The browser's slots (request-header hook, cache-maintenance procedure, keep-alive checks) are
  // read at each use, so that a procedure the application installed later is the one called.
  explicit Loader(TBrowser* browser);
  ~Loader();
  Loader(const Loader&) = delete;
  Loader& operator=(const Loader&) = delete;

  void SetSettings(const NetSettings& settings);
  FetchId Start(FetchRequest request, FetchClient* client);  // 0 when it cannot start (no memory)
  void Cancel(FetchId id);
  FetchProgress Progress(FetchId id) const;
  // Moves every fetch on as far as it can now. 0: there is more to do at once; > 0: ms until a
  // fetch must be looked at again; -1: no fetch under way (an idle pool of kept-alive connections
  // does not count).
  int32_t Pump(int32_t nowMs);
  // Closes every kept-alive connection.
  void CloseIdleConnections();

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace nfkit::net
