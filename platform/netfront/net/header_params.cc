/*
 * Reads parameterized header values with a small cursor, ValueReader, that walks a string_view and
 * never copies it except for quoted strings. ContentDispositionFileName walks the ";"-separated
 * parameters, decodes `filename*` through ExtendedValue and IsUtf8, and prefers it over a plain
 * `filename`. BasicRealm walks comma-separated challenges, and HasListedSuffix compares an
 * address's extension with a blank-separated list. The two C entry points wrap these: one strips
 * an optional header name, makes the name fit for a device file and returns it as a TString, and
 * the other checks a suffix.
 */
#include "platform/netfront/net/header_params.h"

#include <stdint.h>

#include "platform/netfront/base/file_name.h"
#include "platform/netfront/http/text.h"
#include "platform/netfront/include/nf_net.h"

namespace nfkit::net {
namespace {

// The token characters of HTTP: letters, digits and this set of marks; blanks, quotes, ";", ","
// and "=" end a token.
bool IsTokenChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool HasControlCharacter(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Only C0 controls and DEL count, so bytes of 0x80 and above (UTF-8 names) pass.
    if (byte < 0x20 || byte == 0x7f) return true;
  }
  return false;
}

// Walks a header value: tokens, quoted strings, separators.
class ValueReader {
 public:
  explicit ValueReader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return at_ >= text_.size(); }
  size_t Position() const { return at_; }
  void MoveTo(size_t position) { at_ = position; }
  void Skip() { ++at_; }
  void SkipBlanks() {
    while (!AtEnd() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
  }
  // Blanks are skipped even when the character does not match, so a failed Take still moves the
  // cursor past them.
  bool Take(char c) {
    SkipBlanks();
    if (AtEnd() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  // May return an empty view without moving past the next character; a caller that loops on it
  // must move the cursor some other way.
  std::string_view Token() {
    SkipBlanks();
    const size_t start = at_;
    while (!AtEnd() && IsTokenChar(text_[at_])) ++at_;
    return text_.substr(start, at_ - start);
  }
  // A quoted string (its escapes undone; one without its closing quote runs to the end), or a
  // token.
  std::string Value() {
    SkipBlanks();
    if (AtEnd() || text_[at_] != '"') return std::string(Token());
    std::string out;
    for (++at_; !AtEnd(); ++at_) {
      char c = text_[at_];
      if (c == '"') {
        ++at_;
        break;
      }
      // A backslash escapes the next character, so "a\"b" gives a"b; a backslash that is the last
      // byte is kept as it stands.
      if (c == '\\' && at_ + 1 < text_.size()) c = text_[++at_];
      out += c;
    }
    return out;
  }
  // What is left up to `stop` (not taken), without the blanks around it.
  std::string_view Until(char stop) {
    const size_t start = at_;
    while (!AtEnd() && text_[at_] != stop) ++at_;
    // The cursor stays on `stop`, so the caller's next Take(stop) consumes it.
    return TrimBlanks(text_.substr(start, at_ - start));
  }

 private:
  std::string_view text_;
  size_t at_ = 0;
};

// -1 marks a character that is not a hex digit; callers refuse the whole value then.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = LowerAscii(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t more = 0;
    uint32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // Leads 0xc0 and 0xc1 could only start overlong two-byte forms, and 0xf5 and above could only
    // start code points past U+10FFFF, so they are refused here.
    if (lead >= 0xc2 && lead <= 0xdf) {
      more = 1, code = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
      more = 2, code = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
      more = 3, code = lead & 0x07;
    } else {
      return false;
    }
    // The last continuation byte sits at i + more, which must lie inside the text: a lead at the
    // last position with more = 1 fails.
    if (i + more >= text.size()) return false;
    for (size_t k = 1; k <= more; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      code = (code << 6) | (next & 0x3f);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
    if ((more == 2 && code < 0x800) || (more == 3 && (code < 0x10000 || code > 0x10ffff)) ||
        (code >= 0xd800 && code <= 0xdfff)) {
      return false;
    }
    i += more + 1;
  }
  return true;
}

// An extended value: charset'language'percent-encoded bytes, as UTF-8; nothing when it cannot be
// read.
std::optional<std::string> ExtendedValue(std::string_view value) {
  const size_t first = value.find('\'');
  const size_t second = first == std::string_view::npos ? first : value.find('\'', first + 1);
  // Both quotes are required; the language between them is read past and not used.
  if (second == std::string_view::npos) return std::nullopt;
  const std::string_view charset = value.substr(0, first);
  const std::string_view encoded = value.substr(second + 1);
  std::string bytes;
  for (size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] != '%') {
      bytes += encoded[i];
      continue;
    }
    // A "%" needs two more characters after it: "%4" at the end makes the whole value unreadable.
    if (i + 2 >= encoded.size()) return std::nullopt;
    const int high = HexValue(encoded[i + 1]);
    const int low = HexValue(encoded[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    // "%41" gives 4 * 16 + 1 = 65, the byte "A".
    bytes += static_cast<char>(high * 16 + low);
    i += 2;
  }
  if (EqualsNoCase(charset, "utf-8")) {
    if (!IsUtf8(bytes)) return std::nullopt;
    return bytes;
  }
  if (EqualsNoCase(charset, "iso-8859-1")) {
    std::string utf8;
    for (const char c : bytes) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x80) {
        utf8 += c;
      } else {
        // Latin-1 bytes map to code points of the same value: 0xE9 becomes 0xC3 0xA9.
        utf8 += static_cast<char>(0xc0 | (byte >> 6));
        utf8 += static_cast<char>(0x80 | (byte & 0x3f));
      }
    }
    return utf8;
  }
  // Any other charset is not read, which lets a plain `filename` be used instead.
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ContentDispositionFileName(std::string_view value) {
  ValueReader reader(value);
  reader.Token();  // the disposition type: attachment, inline, or one of the server's own
  std::optional<std::string> plain;
  std::optional<std::string> extended;
  while (!reader.AtEnd()) {
    // Cannot loop forever: a failed Take means the next character is not ";", so Until moves past
    // at least one character.
    if (!reader.Take(';')) {  // something out of place: on to the next parameter
      reader.Until(';');
      continue;
    }
    const std::string_view name = reader.Token();
    if (!reader.Take('=')) {
      reader.Until(';');
      continue;
    }
    reader.SkipBlanks();
    std::string parameter;
    if (!reader.AtEnd() && value[reader.Position()] == '"') {
      parameter = reader.Value();
    } else {
      // A quoted value runs to its closing quote; an unquoted one runs to the next ";", so
      // "filename=my book.prc" gives "my book.prc".
      parameter = std::string(reader.Until(';'));  // unquoted names with blanks are common
    }
    // Names compare without case; the first readable value of each name wins, and a `filename*`
    // that cannot be read leaves room for a later one.
    if (EqualsNoCase(name, "filename*") && !extended) {
      extended = ExtendedValue(parameter);
    } else if (EqualsNoCase(name, "filename") && !plain) {
      plain = std::move(parameter);
    }
  }
  std::optional<std::string> name = extended ? std::move(extended) : std::move(plain);
  // The control check runs after decoding, so a "%0a" inside `filename*` is refused too.
  if (!name || name->empty() || HasControlCharacter(*name)) return std::nullopt;
  return name;
}

std::optional<std::string> BasicRealm(std::string_view value) {
  ValueReader reader(value);
  while (!reader.AtEnd()) {
    // Empty list elements such as ", ," are passed over.
    while (reader.Take(',')) {
    }
    const std::string_view scheme = reader.Token();
    if (scheme.empty()) {  // not a challenge: passed over
      // A character that starts no token (a stray "=" or quote) is stepped over so the loop always
      // moves on.
      reader.Skip();
      continue;
    }
    const bool basic = EqualsNoCase(scheme, "Basic");
    std::optional<std::string> realm;
    // Its parameters, up to the next challenge: a token not followed by "=".
    for (;;) {
      while (reader.Take(',')) {
      }
      const size_t start = reader.Position();
      const std::string_view name = reader.Token();
      // A token without "=" begins the next challenge: the cursor goes back so the outer loop
      // reads it as a scheme.
      if (name.empty() || !reader.Take('=')) {
        reader.MoveTo(start);
        break;
      }
      std::string parameter = reader.Value();
      if (basic && !realm && EqualsNoCase(name, "realm")) realm = std::move(parameter);
    }
    // The first Basic challenge decides, realm or not; later ones are never looked at.
    if (basic) return realm.value_or(std::string());
  }
  return std::nullopt;
}

bool HasListedSuffix(std::string_view address, std::string_view list) {
  address = address.substr(0, address.find_first_of("?#"));
  // The path begins after the authority of an address that has one.
  if (const size_t authority = address.find("://"); authority != std::string_view::npos) {
    const size_t path = address.find('/', authority + 3);
    if (path == std::string_view::npos) return false;
    address = address.substr(path);
  }
  // When the path holds no "/", rfind gives npos and npos + 1 wraps to 0, so the whole path is the
  // segment.
  const std::string_view segment = address.substr(address.rfind('/') + 1);
  const size_t dot = segment.rfind('.');
  // "file." and "file" have no extension; "/dir.x/file" also has none, since only the last segment
  // counts.
  if (dot == std::string_view::npos || dot + 1 == segment.size()) return false;
  const std::string_view suffix = segment.substr(dot + 1);
  // Entries are split on single blanks or tabs; empty entries from repeated blanks never match.
  while (!list.empty()) {
    const size_t blank = list.find_first_of(" \t");
    const std::string_view entry = list.substr(0, blank);
    if (!entry.empty() && EqualsNoCase(entry, suffix)) return true;
    if (blank == std::string_view::npos) break;
    list.remove_prefix(blank + 1);
  }
  return false;
}

}  // namespace nfkit::net

extern "C" {

// Returns the byte length of the name, 0 when there is none, or NF_E_NOMEMORY when the string
// cannot be made; *name is cleared first so it is null on every path without a name.
int32_t slim_inet_read_content_disposition(const char* line, int32_t length, TString** name) {
  if (name != nullptr) *name = nullptr;
  if (line == nullptr || length < 0 || name == nullptr) return 0;
  std::string_view value(line, static_cast<size_t>(length));
  constexpr std::string_view kHeader = "Content-Disposition";
  // Takes a whole header line or just its value: "Content-Disposition: attachment; filename=a" is
  // cut after the colon.
  if (nfkit::net::StartsWithNoCase(value, kHeader)) {
    const std::string_view rest = nfkit::net::TrimBlanks(value.substr(kHeader.size()));
    if (rest.starts_with(':')) value = rest.substr(1);
  }
  const std::optional<std::string> proposed = nfkit::net::ContentDispositionFileName(value);
  if (!proposed) return 0;
  // The name becomes a file's on the device.
  const std::string file = nfkit::SafeFileName(*proposed);
  // SafeFileName may leave nothing, and the length must fit the int32_t the C interface returns.
  if (file.empty() || file.size() > INT32_MAX) return 0;
  *name = String_NewCSLength(file.data(), static_cast<int32_t>(file.size()));
  return *name == nullptr ? NF_E_NOMEMORY : static_cast<int32_t>(file.size());
}

int32_t slim_inet_check_suffix(const char* url, int32_t length, const char* list) {
  // `list` is read as a NUL-terminated C string; the result is 1 for a listed extension and 0
  // otherwise.
  if (url == nullptr || length < 0 || list == nullptr) return 0;
  const std::string_view address(url, static_cast<size_t>(length));
  return nfkit::net::HasListedSuffix(address, list) ? 1 : 0;
}

}  // extern "C"
