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
//   cookie only goes over https, and only an https response sets one. A response over http
//   cannot replace, delete or shadow a Secure cookie either: a cookie it sets is dropped when a
//   Secure one of the same name exists whose domain matches its own (or the other way round)
//   and whose path its own path lies on.
// - A Domain attribute must be the host or a domain above it, and not a public suffix (a public
//   suffix that is the host itself makes a cookie for that host alone); an IP host accepts only
//   itself. Without Domain a cookie goes back to its host alone.
// - Name, value, domain and path hold no control character (TAB, CR, LF, NUL, ... DEL): the
//   file has no escaping, so such a cookie is refused when set, skipped when read or saved.
// - The lengths of domain, path, name and value of all cookies add up to at most the total
//   limit, and those of one site (registrable domain) to at most its share, a quarter of the
//   total: room is made first from expired cookies, then from the site over its share, then from
//   the site holding the most, always its cookies set longest ago first. A cookie longer than a
//   share is refused. So a site that floods the jar evicts its own cookies, never those of a
//   site that keeps within its share.
// - What the jar holds is accounted on the kit heap; a cookie that does not fit is refused.
#pragma once

#include <stdint.h>

#include <functional>
#include <map>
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
  // A Secure cookie is only taken from an https response. This holds whatever the rule word
  // says; the bit stays part of the strict word.
  kRuleSecureFromHttps = 0x10,
  // No cookie is taken from a response for another site than the page's (a third party).
  kRuleFirstPartyOnly = 0x40,
};
inline constexpr uint32_t kStrictCookieRules =
    kRuleNarrowDomain | kRulePathOfRequest | kRuleSecureFromHttps | kRuleFirstPartyOnly;

// The preference's default of the total length of stored cookies, in bytes.
inline constexpr int64_t kDefaultCookieTotal = 20480;
// The jar's total is shared by this many sites' shares: 5120 bytes of the default, room for a
// cookie of 4096 bytes of name and value with its domain and path, as servers expect every
// browser to keep, while a flood of one site leaves three quarters of the jar to the others.
inline constexpr int64_t kCookieSharesPerJar = 4;

enum class CookieResult {
  kStored,             // new, or in place of one with the same name, domain and path
  kDeleted,            // expired on arrival: one with the same key is removed
  kRefusedSyntax,      // neither name nor value
  kRefusedScheme,      // not an http: or https: address
  kRefusedControlCharacter,
  kRefusedDomain,      // the Domain attribute does not cover the host (or reaches too far)
  kRefusedPublicSuffix,
  kRefusedPath,        // strict: Path not above the request
  kRefusedSecure,      // Secure from http, or from http over a Secure cookie of its name
  kRefusedThirdParty,  // strict: the response is for another site
  kRefusedTooLong,     // longer than a site's share of the total limit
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
  // The most one site's cookies may add up to.
  int64_t SiteShare() const { return totalLimit_ / kCookieSharesPerJar; }
  // What the cookies of `site` (a registrable domain, as SiteOf gives it) add up to.
  int64_t SiteLength(const std::string& site) const;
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
  // Puts the cookie in (in place of the one with its key), then trims to the limits.
  CookieResult Insert(Cookie cookie, int64_t now);
  void EraseAt(size_t index);
  // Makes every site fit its share and the jar its total: expired cookies go first, then the
  // oldest of a site over its share, then the oldest of the site holding the most. Never the
  // one at `keep`.
  void TrimToLimit(int64_t now, size_t keep);
  // Drops the oldest cookie of `site` other than the one at `keep` (adjusted): false when none.
  bool DropOldestOf(const std::string& site, size_t* keep);
  // A Secure cookie that a cookie an http response sets may not replace, delete or shadow.
  bool GuardedBySecure(const Cookie& cookie) const;

  std::vector<Cookie> cookies_;
  std::map<std::string, int64_t, std::less<>> siteLengths_;
  int64_t totalLength_ = 0;
  int64_t totalLimit_ = kDefaultCookieTotal;
  uint32_t rules_ = 0;
  Reservation memory_;
};

// Reads the bytes of a cookie file into a jar, in whatever pieces they come: each line is a
// cookie; a line that cannot be read, or whose cookie the jar refuses, is skipped and reading
// goes on. Lines longer than a cookie within a site's share of the jar can be are skipped unread.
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
