// Dates of the web and of the cookie file, as seconds since 1970-01-01 00:00:00 UTC.
//
//   ParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT")    // 784111777
//   ParseHttpDate("Sunday, 06-Nov-94 08:49:37 GMT")   // the same
//   ParseHttpDate("Sun Nov  6 08:49:37 1994")         // the same
//   FormatCookieFileDate(784111777)                    // "06 Nov 1994 08:49:37 GMT"
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <string_view>

namespace nfkit::store {

// The last second a four-digit year can write: 9999-12-31 23:59:59.
inline constexpr int64_t kLatestDate = INT64_C(253402300799);

// A date as servers write it in Expires, Date and Last-Modified, read the forgiving way browsers
// read cookie dates (the three forms of HTTP and the variants around them). Nothing when it holds
// no whole date, or a date that does not exist or lies before the year 1601.
std::optional<int64_t> ParseHttpDate(std::string_view text);

// The cookie file's form, "%d %b %Y %H:%M:%S GMT" in English; seconds outside 1970 to 9999 are
// written as the nearer end.
std::string FormatCookieFileDate(int64_t seconds);
// Reads exactly that form back; nothing for anything else.
std::optional<int64_t> ParseCookieFileDate(std::string_view text);

}  // namespace nfkit::store
