// The HTTP vocabulary the loader shares with the stores that keep what it fetched (the cache
// keeps responses with their headers, the cookie jar reads Set-Cookie headers).
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

namespace nfkit::net {

struct Header {
  std::string name;
  std::string value;
};
using HeaderList = std::vector<Header>;

struct FetchResponse {
  std::string url;             // the address the response is for: after redirects, the last
  int32_t status = 0;          // HTTP status; 200 for a file: or about: content
  std::string reason;          // HTTP reason phrase
  HeaderList headers;
  std::string mimeType;        // from Content-Type (lower case, without parameters), else guessed
  std::string charset;         // from Content-Type, else empty
  int64_t contentLength = -1;  // bytes of the body once decoded when known (file:, a copy from
                               // the cache), else the Content-Length of an unencoded body, else -1
  bool secure = false;         // it came over a TLS connection whose certificate verified or
                               // the user accepted (or is the cache's copy of an https: address)
  bool fromCache = false;      // the HTTP cache served it (a fresh copy, a history move, or a
                               // copy the server confirmed with 304)
};

}  // namespace nfkit::net
