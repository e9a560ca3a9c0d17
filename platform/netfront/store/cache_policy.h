// What the response headers say about keeping a response in the browser's cache: whether it may
// be kept, how long it stays fresh, and how to ask the server whether a stale copy still holds.
//
// A private cache of one user: "private" responses are kept, s-maxage is not read. Freshness
// comes from Cache-Control max-age, else from Expires less Date; a response without either is
// stale at once (kept for back navigation and for validation, never served fresh by guess).
#pragma once

#include <stdint.h>

#include <optional>
#include <string_view>

#include "platform/netfront/http/message.h"

namespace nfkit::store {

struct CacheControl {
  bool noStore = false;
  bool noCache = false;              // also Pragma: no-cache without a Cache-Control header
  std::optional<int64_t> maxAge;     // seconds
};

// The value of the first header named `name` (without regard to case), or null.
const std::string* FindHeader(const net::HeaderList& headers, std::string_view name);

// Every Cache-Control header of the list read together.
CacheControl ReadCacheControl(const net::HeaderList& headers);

// A 200 response that neither forbids storing nor varies by more than its encoding (the cache
// keeps bodies decoded).
bool IsStorable(const net::FetchResponse& response);

// The time until which a response received at `responseTime` is fresh: it may be served without
// asking the server while now < the result. INT64_MIN for one that must always be asked about.
int64_t FreshUntil(const net::HeaderList& headers, int64_t responseTime);

// If-None-Match from ETag and If-Modified-Since from Last-Modified: the request headers that ask
// whether a stored copy still holds. Empty when the response gave neither.
net::HeaderList ValidatorsOf(const net::HeaderList& headers);

// The headers worth keeping with a body: without those of one connection (Connection,
// Keep-Alive, Transfer-Encoding, ...), without Content-Encoding and Content-Length (the body is
// kept decoded) and without Set-Cookie (a copy served again sets nothing).
net::HeaderList StoredHeaders(const net::HeaderList& headers);

// Headers of a 304 reply laid over stored ones: each name the reply gives replaces every stored
// header of that name.
void UpdateHeaders(net::HeaderList* stored, const net::HeaderList& notModified);

}  // namespace nfkit::store
