/*
 * Keeps cookies in one vector, each at the position where its key first arrived, beside a per-site
 * length map, a running total and a heap reservation. Insert and EraseAt are the only places that
 * change all four, and they keep them in step. SetFromHeader turns a Set-Cookie header into a
 * Cookie under the jar's rules. It then either removes the cookie's key, when the cookie arrives
 * expired, or hands the cookie to Insert, which checks it, stores it and calls TrimToLimit.
 * HeaderFor filters and orders the stored cookies for a request. Save writes through FileWriter,
 * and Load passes file pieces to CookieFileReader, whose lines reach the jar through
 * AdmitFromFile.
 */
#include "platform/netfront/store/cookie_jar.h"

#include <algorithm>
#include <optional>

#include "platform/netfront/base/url.h"
#include "platform/netfront/store/cookie.h"
#include "platform/netfront/store/cookie_domain.h"
#include "platform/netfront/store/files.h"
#include "platform/netfront/store/http_date.h"
#include "platform/netfront/store/set_cookie.h"

namespace nfkit::store {
namespace {

// A file line holds, besides the cookie's own text, five TABs, the flags, the date and its LF.
constexpr size_t kLineOverhead = 64;
// Load reads the file in pieces of this many bytes. The splitter joins lines that span two pieces.
constexpr int32_t kReadPiece = 4096;

// The parts of a request address that the cookie rules compare.
struct Target {
  bool https = false;
  std::string host;
  std::string path;
};

// The host and path of an http: or https: address.
std::optional<Target> HttpTarget(std::string_view address) {
  std::optional<url::Parts> parts = url::Split(address);
  // An address that url::Split rejects, or one without a host, gives no target. SetFromHeader then
  // refuses the cookie, and HeaderFor returns an empty header.
  if (!parts || parts->host.empty()) return std::nullopt;
  if (parts->scheme != "http" && parts->scheme != "https") return std::nullopt;
  return Target{parts->scheme == "https", std::move(parts->host), std::move(parts->path)};
}

bool HasExpired(const Cookie& cookie, int64_t now) {
  // Only persistent cookies expire. A session cookie never counts as expired, whatever its expiry
  // field holds.
  return cookie.Has(kCookiePersistent) && cookie.expiry <= now;
}

bool HoldsControlCharacter(const Cookie& cookie) {
  return HasControlCharacter(cookie.name) || HasControlCharacter(cookie.value) ||
         HasControlCharacter(cookie.domain) || HasControlCharacter(cookie.path);
}

// What a cookie costs the kit heap while the jar holds it.
int64_t MemoryOf(const Cookie& cookie) {
  // This is what Insert and EraseAt grow or shrink the reservation by: the object itself, its
  // stored site string and its Length().
  return static_cast<int64_t>(sizeof(Cookie) + cookie.site.size()) + cookie.Length();
}

bool SendsTo(const Cookie& cookie, const Target& target) {
  if (cookie.Has(kCookieSecure) && !target.https) return false;
  // A cookie that came with a Domain attribute goes to that domain and to the hosts below it. A
  // host-only cookie goes to its exact host alone.
  bool host = cookie.Has(kCookieDomainGiven) ? DomainMatches(target.host, cookie.domain)
                                             : target.host == cookie.domain;
  return host && PathMatches(target.path, cookie.path);
}

void AppendCookie(const Cookie& cookie, std::string* header) {
  // A leading $Version in the header also gets a separator after it.
  if (!header->empty()) header->append("; ");
  // A cookie with an empty name is sent as its value alone, without '='.
  if (!cookie.name.empty()) header->append(cookie.name).append(1, '=');
  header->append(cookie.value);
  // Only versioned cookies carry $Path and $Domain, and each only when its attribute was given.
  if (!cookie.Has(kCookieVersioned)) return;
  if (cookie.Has(kCookiePathGiven)) header->append("; $Path=\"").append(cookie.path).append(1, '"');
  if (cookie.Has(kCookieDomainGiven)) {
    header->append("; $Domain=\"").append(IsIpHost(cookie.domain) ? "" : ".");
    header->append(cookie.domain).append(1, '"');
  }
}

}  // namespace

void CookieJar::SetTotalLimit(int64_t bytes) {
  // A negative limit becomes 0, and TrimToLimit then drops cookies until the total is 0. SIZE_MAX
  // as keep protects no cookie, since no index equals it.
  totalLimit_ = std::max<int64_t>(bytes, 0);
  // Without the time at hand no cookie counts as expired: the oldest go first.
  TrimToLimit(INT64_MIN, SIZE_MAX);
}

CookieResult CookieJar::SetFromHeader(std::string_view url, std::string_view header, int64_t now,
                                      std::string_view pageUrl) {
  std::optional<Target> target = HttpTarget(url);
  if (!target) return CookieResult::kRefusedScheme;
  std::optional<SetCookieFields> fields = ParseSetCookie(header);
  if (!fields) return CookieResult::kRefusedSyntax;
  // The raw fields are checked before any of them is used, because the file has no escaping. A
  // missing Domain or Path checks as empty.
  if (HasControlCharacter(fields->name) || HasControlCharacter(fields->value) ||
      HasControlCharacter(fields->domain.value_or("")) ||
      HasControlCharacter(fields->path.value_or(""))) {
    return CookieResult::kRefusedControlCharacter;
  }

  Cookie cookie;
  cookie.name = std::move(fields->name);
  cookie.value = std::move(fields->value);
  const std::string& host = target->host;
  // Without a Domain attribute the cookie is host-only: its domain is the request host and
  // kCookieDomainGiven stays clear.
  cookie.domain = host;
  if (fields->domain) {
    const std::string& domain = *fields->domain;
    if (domain == host) {
      // A public suffix may only ever have cookies of its own: the attribute is not honoured.
      if (IsIpHost(host) || !IsPublicSuffix(host)) cookie.flags |= kCookieDomainGiven;
    } else {
      // A Domain other than the host must lie above it. For example, host a.shop.example.com with
      // Domain example.com passes this check.
      if (!DomainMatches(host, domain)) return CookieResult::kRefusedDomain;
      if (IsPublicSuffix(domain)) return CookieResult::kRefusedPublicSuffix;
      std::string_view below = std::string_view(host).substr(0, host.size() - domain.size() - 1);
      if ((rules_ & kRuleNarrowDomain) && below.find('.') != std::string_view::npos) {
        return CookieResult::kRefusedDomain;
      }
      cookie.domain = domain;
      cookie.flags |= kCookieDomainGiven;
    }
  }
  if (fields->path) {
    // Under the strict rule, a request for /cart/add accepts Path=/cart but not Path=/admin.
    if ((rules_ & kRulePathOfRequest) && !PathMatches(target->path, *fields->path)) {
      return CookieResult::kRefusedPath;
    }
    cookie.path = std::move(*fields->path);
    cookie.flags |= kCookiePathGiven;
  } else {
    // Without Path the cookie gets the default path and kCookiePathGiven stays clear, so it never
    // sends $Path.
    cookie.path = DefaultCookiePath(target->path);
  }
  if (fields->secure) {
    // Whatever the rules say: a network attacker can answer any http request.
    if (!target->https) return CookieResult::kRefusedSecure;
    cookie.flags |= kCookieSecure;
  }
  if (fields->versioned) cookie.flags |= kCookieVersioned;
  // The rule only acts when a page address is given. An unparsable page address counts as another
  // site.
  if ((rules_ & kRuleFirstPartyOnly) && !pageUrl.empty()) {
    std::optional<url::Parts> page = url::Split(pageUrl);
    if (!page || SiteOf(page->host) != SiteOf(host)) return CookieResult::kRefusedThirdParty;
  }

  // Max-Age wins over Expires; either makes the cookie persistent.
  if (fields->maxAge) {
    cookie.flags |= kCookiePersistent;
    int64_t age = *fields->maxAge;
    // A Max-Age of zero or less sets expiry to now, which HasExpired treats as expired, so the
    // header deletes. Comparing against kLatestDate - now keeps now + age from overflowing. With
    // now 1700000000 and age 3600, expiry is 1700003600; any age reaching past kLatestDate is
    // clamped to it.
    cookie.expiry = age <= 0 ? now : (age >= kLatestDate - now ? kLatestDate : now + age);
  } else if (fields->expires) {
    cookie.flags |= kCookiePersistent;
    // A past date leaves the cookie expired on arrival, so it becomes a deletion below.
    cookie.expiry = std::min(*fields->expires, kLatestDate);
  }
  // This runs once domain and path are final, since GuardedBySecure compares them. It also covers
  // deletions arriving over http.
  if (!target->https && GuardedBySecure(cookie)) return CookieResult::kRefusedSecure;
  // An expired cookie is never stored. It must still pass Check, and it then removes at most one
  // cookie with the same key. kDeleted is returned even when no such cookie was found.
  if (HasExpired(cookie, now)) {
    CookieResult checked = Check(cookie);
    if (checked != CookieResult::kStored) return checked;
    for (size_t i = 0; i < cookies_.size(); ++i) {
      if (cookies_[i].SameKey(cookie)) {
        EraseAt(i);
        break;
      }
    }
    return CookieResult::kDeleted;
  }
  // Insert checks again, length included, and trims the jar.
  return Insert(std::move(cookie), now);
}

std::string CookieJar::HeaderFor(std::string_view url, int64_t now) const {
  std::optional<Target> target = HttpTarget(url);
  if (!target) return {};
  // These pointers into cookies_ stay valid because this const method changes nothing while it
  // holds them.
  std::vector<const Cookie*> matches;
  for (const Cookie& cookie : cookies_) {
    if (!HasExpired(cookie, now) && SendsTo(cookie, *target)) matches.push_back(&cookie);
  }
  // stable_sort keeps jar order among equal path lengths. Of /a and /b, the cookie stored earlier
  // comes first.
  std::stable_sort(matches.begin(), matches.end(), [](const Cookie* a, const Cookie* b) {
    return a->path.size() > b->path.size();
  });
  std::string header;
  // A single versioned match makes the header start with $Version for every cookie in it.
  if (std::any_of(matches.begin(), matches.end(),
                  [](const Cookie* c) { return c->Has(kCookieVersioned); })) {
    header = "$Version=\"1\"";
  }
  for (const Cookie* cookie : matches) AppendCookie(*cookie, &header);
  return header;
}

int64_t CookieJar::SiteLength(const std::string& site) const {
  const auto found = siteLengths_.find(site);
  // EraseAt removes a site's entry when its length reaches zero, so an absent site has length 0.
  return found != siteLengths_.end() ? found->second : 0;
}

void CookieJar::Clear() {
  cookies_.clear();
  // This releases the vector's capacity as well, and the reservation drops to 0 to match.
  cookies_.shrink_to_fit();
  siteLengths_.clear();
  totalLength_ = 0;
  memory_.Resize(0);
}

void CookieJar::RemoveExpired(int64_t now) {
  // Walking backwards keeps the indexes still to visit valid while EraseAt shifts the later
  // elements.
  for (size_t i = cookies_.size(); i-- > 0;) {
    if (HasExpired(cookies_[i], now)) EraseAt(i);
  }
}

bool CookieJar::Save(const std::string& path, int64_t now) const {
  if (path.empty()) return false;
  FileWriter out;
  if (!out.Begin(path)) return false;
  for (const Cookie& cookie : cookies_) {
    // Session and expired cookies are left out, and so are cookies holding a control character, so
    // every written line reads back.
    if (!cookie.Has(kCookiePersistent) || HasExpired(cookie, now)) continue;
    if (HoldsControlCharacter(cookie)) continue;
    out.Write(FormatCookieLine(cookie));
  }
  // The old file is replaced only when every write and the rename succeed.
  return out.Commit();
}

CookieLoadReport CookieJar::Load(const std::string& path, int64_t now) {
  // The report is empty: nothing is even counted as skipped.
  if (path.empty()) return {};
  PeerFile file = PeerFile::OpenForReading(path);
  if (!file.IsOpen()) return {};
  CookieFileReader reader(this, now);
  char piece[kReadPiece];
  int32_t got;
  // Read gives 0 at the end and -1 on error. Either stops the loop, and what was already fed is
  // still finished.
  while ((got = file.Read(piece, kReadPiece)) > 0) {
    reader.Feed(std::string_view(piece, static_cast<size_t>(got)));
  }
  // Finish also hands over a last line that has no LF.
  return reader.Finish();
}

CookieJar::Admission CookieJar::AdmitFromFile(Cookie cookie, int64_t now) {
  // A session cookie found in a file counts as expired, since Save never writes one.
  if (HasExpired(cookie, now) || !cookie.Has(kCookiePersistent)) return Admission::kExpired;
  for (const Cookie& held : cookies_) {
    // kKept is counted nowhere in the load report.
    if (held.SameKey(cookie)) return Admission::kKept;
  }
  // Every refusal from Insert, a full heap included, counts as kRefused.
  return Insert(std::move(cookie), now) == CookieResult::kStored ? Admission::kStored
                                                                 : Admission::kRefused;
}

CookieResult CookieJar::Check(const Cookie& cookie) const {
  // Cookies from files come here without SetFromHeader's checks, so the rules are applied again.
  if (HoldsControlCharacter(cookie)) return CookieResult::kRefusedControlCharacter;
  // A domain beginning with '.', a path not beginning with '/', or flag bits outside
  // kCookieFlagMask describe a cookie that SetFromHeader never builds.
  if ((cookie.name.empty() && cookie.value.empty()) || cookie.domain.empty() ||
      cookie.domain[0] == '.' || !cookie.path.starts_with('/') ||
      (cookie.flags & ~kCookieFlagMask) != 0) {
    return CookieResult::kRefusedSyntax;
  }
  // Only domain cookies are refused here. A host-only cookie on a public-suffix host, or a cookie
  // on an IP host, passes.
  if (cookie.Has(kCookieDomainGiven) && !IsIpHost(cookie.domain) && IsPublicSuffix(cookie.domain)) {
    return CookieResult::kRefusedPublicSuffix;
  }
  // The limit is the site share, not the total. With the default 20480 the share is 5120, so a
  // 5121-byte cookie is refused.
  if (cookie.Length() > SiteShare()) return CookieResult::kRefusedTooLong;
  return CookieResult::kStored;
}

bool CookieJar::GuardedBySecure(const Cookie& cookie) const {
  for (const Cookie& held : cookies_) {
    // Domains are compared both ways, so a Secure cookie for example.com guards shop.example.com
    // and the reverse. The new cookie's path must lie on the held cookie's path: held / guards
    // /cart.
    if (held.Has(kCookieSecure) && held.name == cookie.name &&
        (DomainMatches(held.domain, cookie.domain) || DomainMatches(cookie.domain, held.domain)) &&
        PathMatches(cookie.path, held.path)) {
      return true;
    }
  }
  return false;
}

CookieResult CookieJar::Insert(Cookie cookie, int64_t now) {
  CookieResult checked = Check(cookie);
  if (checked != CookieResult::kStored) return checked;
  // The site is taken from the final domain. It keys siteLengths_ and is what DropOldestOf
  // compares.
  cookie.site = SiteOf(cookie.domain);
  size_t at = 0;
  while (at < cookies_.size() && !cookies_[at].SameKey(cookie)) ++at;
  const bool replacing = at < cookies_.size();
  // Only the difference is reserved, and it is negative when the replacement is smaller. On
  // refusal nothing else has changed yet.
  const int64_t memory = MemoryOf(cookie) - (replacing ? MemoryOf(cookies_[at]) : 0);
  if (!memory_.Resize(memory_.Bytes() + memory)) return CookieResult::kRefusedNoMemory;
  // The same difference applies to lengths: replacing a 30-byte cookie with a 20-byte one gives
  // -10. SameKey includes the domain, so the site is the same.
  const int64_t grows = cookie.Length() - (replacing ? cookies_[at].Length() : 0);
  siteLengths_[cookie.site] += grows;
  if (replacing) {
    cookies_[at] = std::move(cookie);
  } else {
    cookies_.push_back(std::move(cookie));
  }
  totalLength_ += grows;
  // After push_back, at equals the new cookie's index, so TrimToLimit never drops the cookie just
  // stored.
  TrimToLimit(now, at);
  return CookieResult::kStored;
}

void CookieJar::EraseAt(size_t index) {
  const Cookie& cookie = cookies_[index];
  totalLength_ -= cookie.Length();
  const auto site = siteLengths_.find(cookie.site);
  // A site's entry is erased once its length reaches zero or less.
  if (site != siteLengths_.end() && (site->second -= cookie.Length()) <= 0) {
    siteLengths_.erase(site);
  }
  // MemoryOf is read before the erase, while the cookie still exists.
  memory_.Resize(memory_.Bytes() - MemoryOf(cookies_[index]));
  cookies_.erase(cookies_.begin() + static_cast<std::ptrdiff_t>(index));
}

void CookieJar::TrimToLimit(int64_t now, size_t keep) {
  const int64_t share = SiteShare();
  auto overShare = [&] {
    for (const auto& [site, length] : siteLengths_) {
      if (length > share) return true;
    }
    return false;
  };
  // When nothing is over a limit, not even expired cookies are removed.
  if (totalLength_ <= totalLimit_ && !overShare()) return;
  for (size_t i = cookies_.size(); i-- > 0;) {
    if (i != keep && HasExpired(cookies_[i], now)) {
      EraseAt(i);
      // keep moves down whenever an earlier index goes, so it still names the same cookie.
      if (keep != SIZE_MAX && i < keep) --keep;
    }
  }
  // Each site within its share, taken from its own oldest cookies.
  std::vector<std::string> over;
  // The over-share sites are copied out first because DropOldestOf can erase map entries during
  // the loop.
  for (const auto& [site, length] : siteLengths_) {
    if (length > share) over.push_back(site);
  }
  for (const std::string& site : over) {
    // This stops once the site fits its share, or when only the kept cookie of that site is left.
    while (SiteLength(site) > share && DropOldestOf(site, &keep)) {
    }
  }
  // Then the jar within its total, taken from whichever site holds the most.
  while (totalLength_ > totalLimit_) {
    const std::string* largest = nullptr;
    int64_t most = -1;
    for (const auto& [site, length] : siteLengths_) {
      // Only a strictly larger length wins, so ties go to the first site in map order.
      if (length > most) {
        most = length;
        largest = &site;
      }
    }
    // The name is copied because DropOldestOf may erase the map entry it points into.
    if (largest == nullptr || !DropOldestOf(std::string(*largest), &keep)) {
      // Only the cookie being kept is left of the largest site: take the oldest of all.
      size_t oldest = keep == 0 ? 1 : 0;
      // Only the kept cookie is left, so there is nothing more to drop.
      if (oldest >= cookies_.size()) return;
      EraseAt(oldest);
      if (keep != SIZE_MAX && oldest < keep) --keep;
    }
  }
}

bool CookieJar::DropOldestOf(const std::string& site, size_t* keep) {
  // The lowest index of the site holds the cookie whose key came in first.
  for (size_t i = 0; i < cookies_.size(); ++i) {
    if (i == *keep || cookies_[i].site != site) continue;
    EraseAt(i);
    if (*keep != SIZE_MAX && i < *keep) --*keep;
    return true;
  }
  return false;
}

CookieFileReader::CookieFileReader(CookieJar* jar, int64_t now)
    : jar_(jar),
      now_(now),
      lines_(static_cast<size_t>(jar->SiteShare()) + kLineOverhead) {
  // Without this reservation the reader reads nothing, and Finish returns an empty report.
  noMemory_ = !memory_.Resize(jar->SiteShare() + static_cast<int64_t>(kLineOverhead));
}

void CookieFileReader::Feed(std::string_view bytes) {
  if (noMemory_) return;
  // The splitter joins bytes across pieces and passes each complete line to TakeLine.
  lines_.Feed(bytes, [this](std::string_view line, bool tooLong) { TakeLine(line, tooLong); });
}

CookieLoadReport CookieFileReader::Finish() {
  if (!noMemory_) {
    lines_.Finish([this](std::string_view line, bool tooLong) { TakeLine(line, tooLong); });
  }
  return report_;
}

void CookieFileReader::TakeLine(std::string_view line, bool tooLong) {
  // An overlong line is never parsed, only counted as skipped.
  std::optional<Cookie> cookie = tooLong ? std::nullopt : ParseCookieLine(line);
  if (!cookie) {
    ++report_.skipped;
    return;
  }
  switch (jar_->AdmitFromFile(std::move(*cookie), now_)) {
    case CookieJar::Admission::kStored: ++report_.stored; break;
    case CookieJar::Admission::kExpired: ++report_.expired; break;
    case CookieJar::Admission::kRefused: ++report_.skipped; break;
    // Because of this case, stored, skipped and expired together can come to fewer than the lines
    // read.
    case CookieJar::Admission::kKept: break;
  }
}

}  // namespace nfkit::store
