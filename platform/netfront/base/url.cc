/*
 * Provides address helpers on top of uriparser. Resolve and Split first pass their input through
 * Escape, which trims, drops tabs and line breaks, reads backslashes as slashes and
 * percent-escapes what RFC 3986 does not allow, then parse it into a ParsedUri that owns both the
 * text and the parse. Resolve combines a parsed reference with the base that a Resolver parsed
 * once and normalises the result into text; Split copies the parse's ranges out into Parts. Scheme
 * and WithoutFragment read the raw text without parsing it.
 */
#include "platform/netfront/base/url.h"

#include <uriparser/Uri.h>

#include <algorithm>
#include <charconv>
#include <utility>

namespace nfkit::url {
namespace {

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// An RFC 3986 scheme is a letter, then letters, digits, "+", "-" or ".".
bool IsSchemeChar(char c, bool first) {
  bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (first) return alpha;
  return alpha || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// Characters RFC 3986 never allows unescaped in an address.
bool NeedsEscape(unsigned char c) {
  // Covers space, control characters, DEL and every byte above 0x7f, so UTF-8 text is escaped byte
  // by byte.
  if (c <= 0x20 || c >= 0x7f) return true;
  switch (c) {
    case '"':
    case '<':
    case '>':
    case '\\':
    case '^':
    case '`':
    case '{':
    case '|':
    case '}':
      return true;
    default:
      return false;
  }
}

void AppendEscaped(std::string& out, unsigned char c) {
  static const char kHex[] = "0123456789ABCDEF";
  out += '%';
  // High nibble, then low, in upper case: a space, 0x20, becomes %20.
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

std::string Text(const UriTextRangeA& range) {
  // Ranges of absent parts carry null pointers and read as empty; callers that must tell absent
  // from empty, such as Split with the query, test the pointer themselves.
  if (range.first == nullptr || range.afterLast == nullptr) return {};
  return std::string(range.first, static_cast<size_t>(range.afterLast - range.first));
}

std::optional<std::string> ToString(const UriUriA* uri) {
  int chars = 0;
  if (uriToStringCharsRequiredA(uri, &chars) != URI_SUCCESS) return std::nullopt;
  // The count leaves out the terminator uriToStringA writes, hence the extra byte, cut off once
  // the text is made.
  std::string out(static_cast<size_t>(chars) + 1, '\0');
  if (uriToStringA(out.data(), uri, chars + 1, nullptr) != URI_SUCCESS) return std::nullopt;
  out.resize(static_cast<size_t>(chars));
  return out;
}

}  // namespace

// One parsed address, freed with the object. uriparser points into the text, which the object
// therefore keeps.
class ParsedUri {
 public:
  // The text is moved into the member before parsing, so the parse's ranges point into text_ and
  // stay valid for the object's life.
  explicit ParsedUri(std::string text) : text_(std::move(text)) {
    const char* error = nullptr;
    ok_ = uriParseSingleUriA(&uri_, text_.c_str(), &error) == URI_SUCCESS;
  }
  ~ParsedUri() {
    // Members are freed only after a successful parse.
    if (ok_) uriFreeUriMembersA(&uri_);
  }
  // Copying is barred because a copy's uri_ would still point into the other object's text.
  ParsedUri(const ParsedUri&) = delete;
  ParsedUri& operator=(const ParsedUri&) = delete;
  bool ok() const { return ok_; }
  UriUriA* get() { return &uri_; }

 private:
  std::string text_;
  UriUriA uri_{};
  bool ok_ = false;
};

std::string Escape(std::string_view reference) {
  // Surrounding blanks and control characters go, and so do tabs and line breaks inside.
  size_t begin = 0;
  size_t end = reference.size();
  while (begin < end && static_cast<unsigned char>(reference[begin]) <= 0x20) ++begin;
  while (end > begin && static_cast<unsigned char>(reference[end - 1]) <= 0x20) --end;
  std::string text;
  text.reserve(end - begin);
  for (size_t i = begin; i < end; ++i) {
    char c = reference[i];
    // Tabs and line breaks inside are dropped rather than escaped.
    if (c == '\t' || c == '\n' || c == '\r') continue;
    text += c == '\\' ? '/' : c;
  }

  // Square brackets are allowed only around an IPv6 host, inside the authority.
  size_t at = 0;
  if (size_t colon = text.find(':'); colon != std::string::npos && colon > 0) {
    bool scheme = true;
    for (size_t i = 0; i < colon && scheme; ++i) scheme = IsSchemeChar(text[i], i == 0);
    if (scheme) at = colon + 1;
  }
  size_t authorityBegin = std::string::npos;
  size_t authorityEnd = std::string::npos;
  if (text.compare(at, 2, "//") == 0) {
    authorityBegin = at + 2;
    // The authority ends at the first "/", "?" or "#", or at the end of the text.
    authorityEnd = std::min(text.find_first_of("/?#", authorityBegin), text.size());
  }

  std::string out;
  out.reserve(text.size());
  bool inFragment = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    unsigned char u = static_cast<unsigned char>(c);
    // With no authority both bounds are npos, so inAuthority is false for every position.
    bool inAuthority = i >= authorityBegin && i < authorityEnd;
    // A "%" stays only when two hex digits follow it: "%zz" becomes "%25zz".
    bool badPercent =
        c == '%' && !(i + 2 < text.size() && IsHex(text[i + 1]) && IsHex(text[i + 2]));
    // Brackets outside the authority become %5B and %5D, and every "#" after the first is escaped.
    if (badPercent || (c == '#' && inFragment) || ((c == '[' || c == ']') && !inAuthority) ||
        NeedsEscape(u)) {
      AppendEscaped(out, u);
    } else {
      out += c;
    }
    // Set after the character is written, so the first "#" itself stays unescaped.
    if (c == '#') inFragment = true;
  }
  return out;
}

// Resolver's hidden base is simply a ParsedUri, under a name the header can declare without
// uriparser.
class Resolver::Base : public ParsedUri {
 public:
  using ParsedUri::ParsedUri;
};

// The base is escaped and parsed once, here, and reused for every reference.
Resolver::Resolver(std::string_view base) : base_(std::make_unique<Base>(Escape(base))) {}
Resolver::~Resolver() = default;

std::optional<std::string> Resolve(std::string_view base, std::string_view reference) {
  return Resolver(base).Resolve(reference);
}

std::optional<std::string> Resolver::Resolve(std::string_view reference) const {
  ParsedUri relative(Escape(reference));
  // A base without a scheme is not absolute, so nothing is resolved against it.
  if (!base_->ok() || !relative.ok() || base_->get()->scheme.first == nullptr)
    return std::nullopt;
  UriUriA absolute{};
  // In strict mode a reference with its own scheme is taken as it stands.
  if (uriAddBaseUriExA(&absolute, relative.get(), base_->get(), URI_RESOLVE_STRICTLY) !=
      URI_SUCCESS) {
    return std::nullopt;
  }
  // Normalising lower-cases the scheme and host, as "Example.org" becomes "example.org".
  uriNormalizeSyntaxA(&absolute);
  std::optional<std::string> text = ToString(&absolute);
  // The resolved address owns its members, so they are freed once the text is made from them.
  uriFreeUriMembersA(&absolute);
  return text;
}

std::optional<Parts> Split(std::string_view address) {
  ParsedUri uri(Escape(address));
  // A relative reference has no scheme and gives nothing.
  if (!uri.ok() || uri.get()->scheme.first == nullptr) return std::nullopt;
  const UriUriA* u = uri.get();
  Parts parts;
  for (char c : Text(u->scheme)) parts.scheme += Lower(c);
  parts.userInfo = Text(u->userInfo);
  for (char c : Text(u->hostText)) parts.host += Lower(c);
  std::string port = Text(u->portText);
  if (!port.empty()) {
    int32_t value = 0;
    auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    // The port must be all digits and at most 65535; from_chars also fails when the digits
    // overflow int32_t.
    if (error != std::errc() || end != port.data() + port.size() || value > 65535)
      return std::nullopt;
    parts.port = value;
  }
  for (const UriPathSegmentA* segment = u->pathHead; segment != nullptr; segment = segment->next) {
    // Segments are joined with "/", with a leading one when the path is absolute or there is a
    // host: "about:blank" gives "blank", and "/a/b/" keeps its empty last segment.
    if (segment != u->pathHead || u->absolutePath || u->hostText.first != nullptr)
      parts.path += '/';
    parts.path += Text(segment->text);
  }
  if (parts.path.empty() && u->hostText.first != nullptr) parts.path.push_back('/');
  parts.hasQuery = u->query.first != nullptr;
  parts.query = Text(u->query);
  parts.hasFragment = u->fragment.first != nullptr;
  parts.fragment = Text(u->fragment);
  return parts;
}

std::string Scheme(std::string_view address) {
  size_t colon = address.find(':');
  // A colon in first place leaves no scheme.
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme;
  for (size_t i = 0; i < colon; ++i) {
    // Any non-scheme character before the first colon means no scheme, as in "no scheme/x:y".
    if (!IsSchemeChar(address[i], i == 0)) return {};
    scheme += Lower(address[i]);
  }
  return scheme;
}

std::string_view WithoutFragment(std::string_view address) {
  // With no "#", find gives npos and substr keeps the whole address.
  return address.substr(0, address.find('#'));
}

}  // namespace nfkit::url
