// One Set-Cookie header value split into the cookie and its attributes, as browsers read it:
// the name and value before the first ";", then attributes whose names are read without regard to
// case, the last of each kind winning, unknown ones ignored.
//
//   auto fields = nfkit::store::ParseSetCookie("id=7; Path=/app; Max-Age=3600; Secure");
//   // fields->name "id", fields->value "7", fields->path "/app", fields->maxAge 3600
//
// Nothing here judges the cookie (its domain, its characters, its size): the cookie jar does.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <string_view>

namespace nfkit::store {

struct SetCookieFields {
  std::string name;   // empty for a cookie written without "=" (its text is the value)
  std::string value;  // without the blanks around it; quotes kept
  std::optional<std::string> domain;  // Domain in lower case without a leading "."; none if empty
  std::optional<std::string> path;    // Path when it starts with "/"
  std::optional<int64_t> expires;     // Expires, when it holds a date
  std::optional<int64_t> maxAge;      // Max-Age in seconds, when it is a number (may be <= 0)
  bool secure = false;
  bool httpOnly = false;   // accepted; the kit's requests are all HTTP
  bool versioned = false;  // Version=1 or higher
};

// Nothing when the header holds neither a name nor a value.
std::optional<SetCookieFields> ParseSetCookie(std::string_view header);

}  // namespace nfkit::store
