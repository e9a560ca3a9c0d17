// The browser's cookies: taken from Set-Cookie headers, sent back in Cookie headers, kept across
// restarts in "cookie.dat".
//
//   nfkit::store::CookieJar jar;
//   jar.SetFromHeader("http://shop.example.com/cart/add", "id=7; Path=/; Max-Age=3600", now);
//   std::string cookie = jar.HeaderFor("http://shop.example.com/cart", now);   // "id=7"
//   jar.Save("/data/cookie.dat", now);    // only cookies with an expiry still to come
//   jar.Load("/data/cookie.dat", now);    // a damaged line is skipped, the rest read on
//
// Times are seconds since 1970 UTC, given by the caller. Every call runs on the kit's thread.
//
// Rules every cookie obeys:
// - Only http: and https: responses set cookies and only their requests get them; a Secure
//   cookie only goes over https.
// - A Domain attribute must be the host or a domain above it, and not a public suffix (a public
//   suffix that is the host itself makes a cookie for that host alone); an IP host accepts only
//   itself. Without Domain a cookie goes back to its host alone.
// - Name, value, domain and path hold no control character (TAB, CR, LF, NUL, ... DEL): the
//   file has no escaping, so such a cookie is refused when set, skipped when read or saved.
// - The lengths of domain, path, name and value of all cookies add up to at most the total
//   limit; past it the cookies set longest ago go first (expired ones before any other).
// - What the jar holds is accounted on the kit heap; a cookie that does not fit is refused.
#pragma once

#include <stdint.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/store/cookie.h"

namespace nfkit::store {

// Stricter rules, switched on bit by bit in the jar's rule word; the browser's "strict cookies"
// setting sets the word to kStrictCookieRules (86), all four of them.
enum CookieRule : uint32_t {
  // A Domain attribute may reach one label above the host at most: www.shop.example.com may
  // set a cookie for shop.example.com, not for example.com.
  kRuleNarrowDomain = 0x02,
  // A Path attribute must be the request's path or lie above it.
  kRulePathOfRequest = 0x04,
  // A Secure cookie is only taken from an https response.
  kRuleSecureFromHttps = 0x10,
  // No cookie is taken from a response for another site than the page's (a third party).
  kRuleFirstPartyOnly = 0x40,
};
inline constexpr uint32_t kStrictCookieRules =
    kRuleNarrowDomain | kRulePathOfRequest | kRuleSecureFromHttps | kRuleFirstPartyOnly;

// The preference's default of the total length of stored cookies, in bytes.
inline constexpr int64_t kDefaultCookieTotal = 20480;

enum class CookieResult {
  kStored,             // new, or in place of one with the same name, domain and path
  kDeleted,            // expired on arrival: one with the same key is removed
  kRefusedSyntax,      // neither name nor value
  kRefusedScheme,      // not an http: or https: address
  kRefusedControlCharacter,
  kRefusedDomain,      // the Domain attribute does not cover the host (or reaches too far)
  kRefusedPublicSuffix,
  kRefusedPath,        // strict: Path not above the request
  kRefusedSecure,      // strict: Secure from http
  kRefusedThirdParty,  // strict: the response is for another site
  kRefusedTooLong,     // longer than the whole total limit
  kRefusedNoMemory,    // the kit heap is full
};

struct CookieLoadReport {
  int32_t stored = 0;   // cookies taken into the jar
  int32_t skipped = 0;  // lines that could not be read or whose cookie was refused
  int32_t expired = 0;  // whole lines whose cookie had expired
};

class CookieJar {
 public:
  CookieJar() = default;
  CookieJar(const CookieJar&) = delete;
  CookieJar& operator=(const CookieJar&) = delete;

  // A limit of 0 or less keeps no cookie. Cookies past a lowered limit are dropped at once.
  void SetTotalLimit(int64_t bytes);
  int64_t TotalLimit() const { return totalLimit_; }
  // Which stricter rules apply (CookieRule bits; other bits mean nothing).
  void SetRules(uint32_t rules) { rules_ = rules; }
  uint32_t Rules() const { return rules_; }

  // Takes one Set-Cookie header value that came with the response for `url`. `pageUrl` is the
  // address of the page the request serves (empty: the request is the page itself); only the
  // first-party rule reads it.
  CookieResult SetFromHeader(std::string_view url, std::string_view header, int64_t now,
                             std::string_view pageUrl = {});

  // The Cookie header value for a request of `url`: the matching cookies, longer paths first,
  // as "name=value; name2=value2"; empty when none matches.
  std::string HeaderFor(std::string_view url, int64_t now) const;

  // Empties the jar in memory (the file follows at the next save).
  void Clear();
  // Drops every cookie whose expiry has come.
  void RemoveExpired(int64_t now);

  // Writes the persistent cookies that have not expired, in the jar's order, as a private file
  // that replaces `path` whole. False, with the old file untouched, for an empty path or when
  // the file cannot be written.
  bool Save(const std::string& path, int64_t now) const;
  // Reads `path` into the jar. A cookie already in the jar keeps its place and its value; an
  // empty path or a file that cannot be opened reads nothing.
  CookieLoadReport Load(const std::string& path, int64_t now);

  const std::vector<Cookie>& Cookies() const { return cookies_; }
  int64_t TotalLength() const { return totalLength_; }

 private:
  friend class CookieFileReader;
  enum class Admission { kStored, kKept, kExpired, kRefused };
  // A cookie read from a file: kept out once expired, the rules applied, and one already in the
  // jar with its key left as it is.
  Admission AdmitFromFile(Cookie cookie, int64_t now);
  // kStored when the jar may hold the cookie, else the reason it may not.
  CookieResult Check(const Cookie& cookie) const;
  // Puts the cookie in (in place of the one with its key), then trims to the total limit.
  CookieResult Insert(Cookie cookie, int64_t now);
  void EraseAt(size_t index);
  // Drops expired cookies, then the oldest, until the total fits; never the one at `keep`.
  void TrimToLimit(int64_t now, size_t keep);

  std::vector<Cookie> cookies_;
  int64_t totalLength_ = 0;
  int64_t totalLimit_ = kDefaultCookieTotal;
  uint32_t rules_ = 0;
  Reservation memory_;
};

// Reads the bytes of a cookie file into a jar, in whatever pieces they come: each line is a
// cookie; a line that cannot be read, or whose cookie the jar refuses, is skipped and reading
// goes on. Lines longer than a cookie within the jar's total limit can be are skipped unread.
//
//   CookieFileReader reader(&jar, now);
//   reader.Feed(piece); ...
//   CookieLoadReport report = reader.Finish();
class CookieFileReader {
 public:
  CookieFileReader(CookieJar* jar, int64_t now);
  void Feed(std::string_view bytes);
  CookieLoadReport Finish();

 private:
  void TakeLine(std::string_view line, bool tooLong);

  CookieJar* jar_;
  int64_t now_;
  LineSplitter lines_;
  Reservation memory_;  // the longest line the splitter may hold
  bool noMemory_ = false;
  CookieLoadReport report_;
};

}  // namespace nfkit::store
