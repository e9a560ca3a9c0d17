// Following a redirect: the request that goes to the address a 301, 302, 303, 307 or 308 names.
//
//   if (IsRedirect(status)) {
//     FetchRequest next;
//     int32_t result = RedirectedRequest(request, status, location, &next);  // 0 or an error
//   }
#pragma once

#include <stdint.h>

#include <string>

#include "platform/netfront/net/fetch.h"

namespace nfkit::net {

bool IsRedirect(int32_t status);

// The request after `request` was answered with the redirect `status` and the Location header
// `location` (null when the response had none): to the address it names (made absolute; a
// Location without a fragment keeps the request's), as a GET after a 303 (a HEAD stays one) and
// after a 301 or 302 to a POST, without its body then; the Referer goes only from https: to
// https:. kErrorBadRedirect when there is no Location, or it names no http: or https: address.
int32_t RedirectedRequest(const FetchRequest& request, int32_t status, const std::string* location,
                          FetchRequest* next);

}  // namespace nfkit::net
