// A stored cookie, and its line in the cookie file "cookie.dat".
//
// The file is plain text, one cookie per line ended by LF, six fields separated by TAB: domain,
// path, flags (decimal), expiry ("%d %b %Y %H:%M:%S GMT", UTC), name, value. The value is
// everything after the fifth TAB, so a line whose value holds a TAB reads back with the TAB in
// the value; the cookie jar then refuses it, as it refuses every control character.
//
//   std::string line = nfkit::store::FormatCookieLine(cookie);   // with its LF
//   std::optional<nfkit::store::Cookie> back = nfkit::store::ParseCookieLine(line without LF);
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <string_view>

namespace nfkit::store {

// The flags of a cookie, as the file writes them.
enum CookieFlag : uint32_t {
  kCookiePersistent = 0x01,   // has an expiry; only these are written to the file
  kCookieSecure = 0x02,       // sent over https only
  kCookieDomainGiven = 0x04,  // the server gave the domain: sent to its subdomains too
  kCookiePathGiven = 0x08,    // the server gave the path
  kCookieVersioned = 0x10,    // sent back with $Version, and $Path and $Domain when given
};
inline constexpr uint32_t kCookieFlagMask = 0x1F;

struct Cookie {
  std::string domain;  // lower case, without a leading "."
  std::string path;    // starts with "/"
  uint32_t flags = 0;
  int64_t expiry = 0;  // seconds since 1970 UTC; meaningful with kCookiePersistent
  std::string name;
  std::string value;
  // The site (registrable domain) whose share of the jar the cookie counts against; the jar's
  // own note, not part of the file.
  std::string site = {};

  bool Has(CookieFlag flag) const { return (flags & flag) != 0; }
  // What the cookie counts against the jar's total length.
  int64_t Length() const {
    return static_cast<int64_t>(domain.size() + path.size() + name.size() + value.size());
  }
  bool SameKey(const Cookie& other) const {
    return name == other.name && domain == other.domain && path == other.path;
  }
};

// True when `text` holds a byte below 0x20 (TAB, CR, LF, NUL, ...) or DEL: what a cookie may not
// hold, as the file has no escaping.
inline bool HasControlCharacter(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  }
  return false;
}

// The cookie's line, LF included.
std::string FormatCookieLine(const Cookie& cookie);
// A line without its LF: nothing when it has fewer than six fields, flags that are not a decimal
// number of the known bits with kCookiePersistent among them, or an expiry not in the file's form.
// The domain comes back in lower case without a leading ".". Nothing else is judged here.
std::optional<Cookie> ParseCookieLine(std::string_view line);

// Cuts bytes that arrive in pieces into lines at LF. A line longer than `maxLine` is reported as
// too long without its bytes, so that a damaged file costs no more memory than that.
//
//   LineSplitter lines(4096);
//   lines.Feed(piece, [&](std::string_view line, bool tooLong) { ... });   // as often as needed
//   lines.Finish(same callback);                                          // a last line without LF
class LineSplitter {
 public:
  explicit LineSplitter(size_t maxLine) : maxLine_(maxLine) {}

  template <class OnLine>
  void Feed(std::string_view bytes, OnLine&& onLine) {
    while (!bytes.empty()) {
      size_t end = bytes.find('\n');
      std::string_view piece = bytes.substr(0, end);
      if (!tooLong_ && piece.size() > maxLine_ - pending_.size()) {
        tooLong_ = true;
        pending_.clear();
      }
      if (!tooLong_) pending_.append(piece);
      if (end == std::string_view::npos) return;
      EndLine(onLine);
      bytes.remove_prefix(end + 1);
    }
  }

  template <class OnLine>
  void Finish(OnLine&& onLine) {
    if (tooLong_ || !pending_.empty()) EndLine(onLine);
  }

 private:
  template <class OnLine>
  void EndLine(OnLine& onLine) {
    onLine(std::string_view(pending_), tooLong_);
    pending_.clear();
    tooLong_ = false;
  }

  size_t maxLine_;
  std::string pending_;
  bool tooLong_ = false;
};

}  // namespace nfkit::store
