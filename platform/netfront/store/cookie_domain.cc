/*
 * Matches cookie domains and paths over libpsl's built-in list. When psl_builtin() gives no list,
 * every domain counts as a public suffix and every host as its own site.
 */
#include "platform/netfront/store/cookie_domain.h"

#include <libpsl.h>

namespace nfkit::store {

bool IsIpHost(std::string_view host) {
  if (host.find(':') != std::string_view::npos) return true;
  size_t lastDot = host.rfind('.');
  std::string_view label = lastDot == std::string_view::npos ? host : host.substr(lastDot + 1);
  if (label.empty()) return false;
  for (char c : label) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool IsPublicSuffix(const std::string& domain) {
  const psl_ctx_t* list = psl_builtin();
  // Without a list no domain can be told safe.
  if (list == nullptr) return true;
  return psl_is_public_suffix(list, domain.c_str()) != 0;
}

std::string SiteOf(const std::string& host) {
  if (IsIpHost(host)) return host;
  const psl_ctx_t* list = psl_builtin();
  // libpsl gives null for a public suffix, and then the host itself is the site.
  const char* site = list != nullptr ? psl_registrable_domain(list, host.c_str()) : nullptr;
  return site != nullptr ? std::string(site) : host;
}

bool DomainMatches(std::string_view host, std::string_view domain) {
  if (host == domain) return true;
  if (domain.empty() || IsIpHost(host) || IsIpHost(domain)) return false;
  return host.size() > domain.size() && host.ends_with(domain) &&
         host[host.size() - domain.size() - 1] == '.';
}

bool PathMatches(std::string_view requestPath, std::string_view cookiePath) {
  if (!requestPath.starts_with(cookiePath)) return false;
  // "/foo" reaches "/foo" and "/foo/bar" but not "/foobar". A cookie path that ends in "/" needs
  // no further check.
  return requestPath.size() == cookiePath.size() || cookiePath.ends_with('/') ||
         requestPath[cookiePath.size()] == '/';
}

std::string DefaultCookiePath(std::string_view requestPath) {
  size_t lastSlash = requestPath.rfind('/');
  if (requestPath.empty() || requestPath[0] != '/' || lastSlash == 0) return "/";
  return std::string(requestPath.substr(0, lastSlash));
}

}  // namespace nfkit::store
