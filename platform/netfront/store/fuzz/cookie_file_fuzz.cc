// Feeds arbitrary bytes to the cookie file reader in pieces whose sizes the input chooses, then
// checks what the jar took.
#include <stddef.h>
#include <stdint.h>

#include <string_view>

#include "platform/netfront/store/cookie_jar.h"
#include "platform/netfront/store/fuzz/jar_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  using namespace nfkit::store;
  constexpr int64_t kNow = 1700000000;
  const size_t piece = 1 + data[0] % 64;
  std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  CookieJar jar;
  jar.SetTotalLimit(4096);
  CookieFileReader reader(&jar, kNow);
  for (size_t at = 0; at < bytes.size(); at += piece) reader.Feed(bytes.substr(at, piece));
  CookieLoadReport report = reader.Finish();
  Check(report.stored == static_cast<int32_t>(jar.Cookies().size()));
  CheckJar(jar);
  jar.HeaderFor("http://example.com/", kNow);
  return 0;
}
