// What must hold of any jar the fuzz targets fill, whatever they fed it.
#pragma once

#include <optional>
#include <string>

#include "platform/netfront/store/cookie.h"
#include "platform/netfront/store/cookie_jar.h"

namespace nfkit::store {

inline void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// Within its limit and every site within its share; no cookie with a control character or
// without a path; every persistent cookie written as a line that reads back as the same cookie.
inline void CheckJar(const CookieJar& jar) {
  Check(jar.TotalLength() <= jar.TotalLimit());
  for (const Cookie& cookie : jar.Cookies()) {
    Check(jar.SiteLength(cookie.site) <= jar.SiteShare());
    Check(cookie.Length() <= jar.SiteLength(cookie.site));
    Check(!HasControlCharacter(cookie.name) && !HasControlCharacter(cookie.value) &&
          !HasControlCharacter(cookie.domain) && !HasControlCharacter(cookie.path));
    Check(!cookie.path.empty() && cookie.path[0] == '/');
    if (!cookie.Has(kCookiePersistent)) continue;
    std::string line = FormatCookieLine(cookie);
    line.pop_back();
    std::optional<Cookie> back = ParseCookieLine(line);
    Check(back && back->SameKey(cookie) && back->value == cookie.value &&
          back->flags == cookie.flags && back->expiry == cookie.expiry);
  }
}

}  // namespace nfkit::store
