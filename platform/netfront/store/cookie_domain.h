// Which hosts a cookie domain may reach, over libpsl's built-in public suffix list.
//
// Hosts and domains are in lower case. libpsl reads every name as a domain name and answers
// nonsense for an IP address (127.0.0.1 would make "0.1" its registrable domain), so an IP host
// only ever matches itself.
#pragma once

#include <string>
#include <string_view>

namespace nfkit::store {

// An IPv6 address (it holds ":"), or a name whose last label is all digits (no top-level domain
// is): an IPv4 address in any of its written forms.
bool IsIpHost(std::string_view host);

// True when cookies must not be set for `domain` as a whole: it is a public suffix ("com",
// "co.uk", "github.io"), or a top-level name the list does not know.
bool IsPublicSuffix(const std::string& domain);

// The registrable domain of `host` ("example.co.uk" for "www.example.co.uk"); the host itself
// for an IP address or a public suffix.
std::string SiteOf(const std::string& host);

// `host` is `domain` or, unless either is an IP address, one of its subdomains.
bool DomainMatches(std::string_view host, std::string_view domain);

// The request path is the cookie path, or lies below it.
bool PathMatches(std::string_view requestPath, std::string_view cookiePath);

// The path a cookie gets when the server gives none: the request path up to its last "/", or "/".
std::string DefaultCookiePath(std::string_view requestPath);

}  // namespace nfkit::store
