// Feeds arbitrary Set-Cookie values to a jar, for a few request addresses in turn from the one
// the first byte names and with the strict rules on or off as it says, then checks what the jar
// holds and sends back.
#include <stddef.h>
#include <stdint.h>

#include <iterator>
#include <string_view>

#include "platform/netfront/store/cookie_jar.h"
#include "platform/netfront/store/fuzz/jar_checks.h"
#include "platform/netfront/store/set_cookie.h"

namespace {

constexpr const char* kUrls[] = {
    "http://www.example.com/a/b.html", "https://shop.example.co.uk/", "http://127.0.0.1:8080/x/",
    "http://localhost/", "https://[::1]/p", "http://foo.github.io/",
    "https://www.example.com/a/", "http://shop.example.co.uk/x/y",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  using namespace nfkit::store;
  constexpr int64_t kNow = 1700000000;
  std::string_view headers(reinterpret_cast<const char*>(data) + 1, size - 1);

  CookieJar jar;
  jar.SetTotalLimit(2048);
  if (data[0] & 0x80) jar.SetRules(kStrictCookieRules);
  // Several headers, one per line, as responses may carry them: each from the next address, so
  // that http and https responses meet over the same cookies.
  for (size_t line = data[0]; !headers.empty(); ++line) {
    const char* url = kUrls[line % std::size(kUrls)];
    size_t end = headers.find('\n');
    std::string_view header = headers.substr(0, end);
    headers = end == std::string_view::npos ? std::string_view() : headers.substr(end + 1);
    ParseSetCookie(header);
    jar.SetFromHeader(url, header, kNow, "http://www.example.com/");
  }
  CheckJar(jar);
  for (const char* request : kUrls) jar.HeaderFor(request, kNow);
  return 0;
}
