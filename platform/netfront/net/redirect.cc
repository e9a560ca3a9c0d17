/*
 * Builds the request that follows a redirect. It resolves the Location against the request's
 * address, keeps only http: and https: targets, carries the old fragment over, and turns some
 * methods into a GET, dropping the headers that no longer fit.
 */
#include "platform/netfront/net/redirect.h"

#include <optional>

#include "platform/netfront/base/url.h"
#include "platform/netfront/http/text.h"

namespace nfkit::net {

bool IsRedirect(int32_t status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

int32_t RedirectedRequest(const FetchRequest& request, int32_t status, const std::string* location,
                          FetchRequest* next) {
  if (location == nullptr) return kErrorBadRedirect;
  std::optional<std::string> to = url::Resolve(request.url, *location);
  if (!to) return kErrorBadRedirect;
  const std::string scheme = url::Scheme(*to);
  if (scheme != "http" && scheme != "https") return kErrorBadRedirect;
  if (to->find('#') == std::string::npos) {
    const size_t fragment = request.url.find('#');
    if (fragment != std::string::npos) *to += request.url.substr(fragment);
  }
  *next = request;
  next->url = std::move(*to);
  // A POST answered 307 or 308 keeps its method and body.
  const bool becomesGet = (status == 303 && request.method != "HEAD") ||
                          ((status == 301 || status == 302) && request.method == "POST");
  if (becomesGet) {
    next->method = "GET";
    next->body.clear();
  }
  const bool leavesTls = url::Scheme(request.url) == "https" && scheme != "https";
  std::erase_if(next->headers, [&](const Header& header) {
    return (becomesGet && EqualsNoCase(header.name, "Content-Type")) ||
           (leavesTls && EqualsNoCase(header.name, "Referer"));
  });
  return 0;
}

}  // namespace nfkit::net
