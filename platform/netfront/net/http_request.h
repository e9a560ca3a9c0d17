// The bytes of an HTTP/1.1 request: the request line, the kit's header lines and the caller's,
// shown to the browser's request-header hook (an THTTPRequest record) before they go out, and,
// for an HTTPS request through a proxy, the CONNECT request that opens its tunnel.
//
//   HttpTarget target;
//   SplitHttpAddress(url, &target);
//   HttpRoute route = RouteFor(target, settings.proxy);
//   HttpRequestText text;
//   int32_t result = BuildHttpRequest(browser, request, target, route, userAgent, {}, &text);
#pragma once

#include <stdint.h>

#include <string>

#include "platform/netfront/include/app/nf_browser.h"
#include "platform/netfront/net/fetch.h"

namespace nfkit::net {

// Where a request goes: the address as the kit splits it for HTTP.
struct HttpTarget {
  bool secure = false; // https:
  std::string host;    // lower case
  int32_t port = 80;
  std::string path;    // path and query, as sent in the request line ("/a?b")
  std::string HostHeader() const;  // "host", or "host:port" for another port than the scheme's
  std::string Authority() const;   // "host:port"
  std::string AbsoluteForm() const;  // "http://host/a?b": the request line's target to a proxy
};

// Whom the loader connects to for a target: the server itself, or the proxy.
struct HttpRoute {
  std::string host;
  int32_t port = 0;
  bool viaProxy = false;  // plain requests name the whole address in their request line
  bool tunnel = false;    // HTTPS through the proxy: a CONNECT request opens a tunnel first
  std::string poolKey;    // connections with the same key may serve one another's requests
};

// Splits an absolute http: or https: address. kErrorBadHostName for a host the name lookup
// cannot take, kErrorGeneric for anything else it cannot use.
int32_t SplitHttpAddress(const std::string& url, HttpTarget* target);

// The route to `target`: through the proxy when it is on and has a host, else direct.
// kErrorBadHostName for a proxy host the name lookup cannot take.
int32_t RouteFor(const HttpTarget& target, const ProxySettings& proxy, HttpRoute* route);

struct HttpRequestText {
  std::string bytes;    // the request, body included
  std::string connect;  // the CONNECT request of a tunnel, as the hook left it; else empty
};

// The request for `request` to `target` along `route`, with `extra` header lines after the
// caller's (cookies, validators), and the request-header hook called on its headers and its
// CONNECT request (when the browser has one). 0, kErrorRequestHeaderTooBig, or kErrorNoMemory.
int32_t BuildHttpRequest(TBrowser* browser, const FetchRequest& request, const HttpTarget& target,
                         const HttpRoute& route, const std::string& userAgent,
                         const HeaderList& extra, HttpRequestText* text);

}  // namespace nfkit::net
