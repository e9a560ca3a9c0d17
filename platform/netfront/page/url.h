// Addresses written in a page (href, src, url()) made absolute against the page's base address.
#pragma once

#include <string>
#include <string_view>

namespace nfkit::page {

// `reference` resolved against the absolute `base` (RFC 3986). Blanks around it are dropped;
// tabs and line breaks inside it are removed; blanks, non-ASCII bytes and backslashes inside it
// are %-escaped first. Empty when it cannot be resolved.
std::string ResolveUrl(std::string_view base, std::string_view reference);

}  // namespace nfkit::page
