/*
 * Turns a Cookie into its TAB-separated file line and back; ParseFlags checks the flags field on
 * the way in.
 */
#include "platform/netfront/store/cookie.h"

#include "platform/netfront/http/text.h"
#include "platform/netfront/store/http_date.h"

namespace nfkit::store {
namespace {

// Flags: one to ten decimal digits of a value within the known bits.
std::optional<uint32_t> ParseFlags(std::string_view text) {
  if (text.empty() || text.size() > 10) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // Ten digits at most keeps the value within uint64; the mask then rejects any bit beyond the
    // five known ones.
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  if (value & ~uint64_t{kCookieFlagMask}) return std::nullopt;
  return static_cast<uint32_t>(value);
}

}  // namespace

std::string FormatCookieLine(const Cookie& cookie) {
  std::string line;
  // Leaves room for the four text fields plus the flags digits, the date, five TABs and the LF.
  line.reserve(static_cast<size_t>(cookie.Length()) + 48);
  line.append(cookie.domain).append(1, '\t');
  line.append(cookie.path).append(1, '\t');
  line.append(std::to_string(cookie.flags)).append(1, '\t');
  line.append(FormatCookieFileDate(cookie.expiry)).append(1, '\t');
  line.append(cookie.name).append(1, '\t');
  line.append(cookie.value).append(1, '\n');
  return line;
}

std::optional<Cookie> ParseCookieLine(std::string_view line) {
  std::string_view fields[5];
  // Five TABs split off five fields. Everything after the fifth TAB, later TABs included, is the
  // value.
  for (std::string_view& field : fields) {
    size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return std::nullopt;
    field = line.substr(0, tab);
    line.remove_prefix(tab + 1);
  }
  std::optional<uint32_t> flags = ParseFlags(fields[2]);
  // A line without kCookiePersistent is refused, since only persistent cookies are written.
  if (!flags || (*flags & kCookiePersistent) == 0) return std::nullopt;
  std::optional<int64_t> expiry = ParseCookieFileDate(fields[3]);
  if (!expiry) return std::nullopt;

  std::string_view domain = fields[0];
  // Only one leading dot is removed before lowering, so ".Example.COM" becomes "example.com".
  if (!domain.empty() && domain[0] == '.') domain.remove_prefix(1);
  Cookie cookie;
  cookie.domain = net::LowerCase(domain);
  cookie.path = std::string(fields[1]);
  cookie.flags = *flags;
  cookie.expiry = *expiry;
  cookie.name = std::string(fields[4]);
  cookie.value = std::string(line);
  return cookie;
}

}  // namespace nfkit::store
