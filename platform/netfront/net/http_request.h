// The bytes of an HTTP/1.1 request: the request line, the kit's header lines and the caller's,
// shown to the browser's request-header hook (an THTTPRequest record) before they go out.
//
//   std::string bytes;
//   int32_t result = BuildHttpRequest(browser, request, target, userAgent, &bytes);
#pragma once

#include <stdint.h>

#include <string>

#include "platform/netfront/include/nf_browser.h"
#include "platform/netfront/net/fetch.h"

namespace nfkit::net {

// Where a request goes: the address as the kit splits it for HTTP.
struct HttpTarget {
  std::string host;    // lower case
  int32_t port = 80;
  std::string path;    // path and query, as sent in the request line ("/a?b")
  std::string HostHeader() const;  // "host", or "host:port" for another port than 80
  std::string PoolKey() const;     // "host:port": connections that may serve one another
};

// Splits an absolute http: address. kErrorBadHostName for a host the name lookup cannot take,
// kErrorGeneric for anything else it cannot use.
int32_t SplitHttpAddress(const std::string& url, HttpTarget* target);

// The request for `request` to `target`, with the request-header hook called on its headers
// (when the browser has one). 0, or kErrorNoMemory.
int32_t BuildHttpRequest(TBrowser* browser, const FetchRequest& request, const HttpTarget& target,
                         const std::string& userAgent, std::string* bytes);

}  // namespace nfkit::net
