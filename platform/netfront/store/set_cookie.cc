/*
 * Splits one Set-Cookie header value into SetCookieFields. ParseSetCookie cuts the name=value pair
 * at the first ";", then walks the remaining ";"-separated attributes and hands each trimmed name
 * and value to ApplyAttribute. ApplyAttribute matches the name without regard to case and
 * overwrites the matching field, so a later attribute of a kind replaces an earlier one. An
 * Expires, Max-Age or Domain that does not parse leaves any earlier value in place, while a bad
 * Path clears the earlier one.
 */
#include "platform/netfront/store/set_cookie.h"

#include "platform/netfront/http/text.h"
#include "platform/netfront/store/http_date.h"

namespace nfkit::store {
namespace {

using net::EqualsNoCase;
using net::LowerCase;
using net::TrimBlanks;

// Max-Age: an optional "-" and digits only; values past a few thousand years are all the same.
std::optional<int64_t> ParseMaxAge(std::string_view text) {
  bool negative = !text.empty() && text[0] == '-';
  // A lone "-" leaves nothing after this strip, so it is refused like an empty value.
  if (negative) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // Digits are still checked after value reaches kLatestDate but no longer added, so a value
    // such as "99999999999999999999" stops growing instead of overflowing int64_t.
    if (value < kLatestDate) value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

// Version: "1", or "1" in quotes; a version of 1 or more makes the cookie versioned.
bool IsVersioned(std::string_view text) {
  // Quotes come off only as a matching pair, so a lone "\"" stays and fails the digit check.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    text = text.substr(1, text.size() - 2);
  }
  if (text.empty()) return false;
  bool nonZero = false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    // So "0", "00" and "\"0\"" give false while "01" gives true.
    nonZero = nonZero || c != '0';
  }
  return nonZero;
}

void ApplyAttribute(std::string_view name, std::string_view value, SetCookieFields* fields) {
  if (EqualsNoCase(name, "expires")) {
    if (auto date = ParseHttpDate(value)) fields->expires = date;
  } else if (EqualsNoCase(name, "max-age")) {
    if (auto age = ParseMaxAge(value)) fields->maxAge = age;
  } else if (EqualsNoCase(name, "domain")) {
    // Only one dot is dropped: "..example.com" keeps one.
    if (!value.empty() && value[0] == '.') value.remove_prefix(1);
    if (!value.empty()) fields->domain = LowerCase(value);
  } else if (EqualsNoCase(name, "path")) {
    if (!value.empty() && value[0] == '/') {
      fields->path = std::string(value);
    } else {
      // A Path without a leading "/" cancels an earlier Path, as though none was given.
      fields->path.reset();
    }
  } else if (EqualsNoCase(name, "secure")) {
    fields->secure = true;
  } else if (EqualsNoCase(name, "httponly")) {
    fields->httpOnly = true;
  } else if (EqualsNoCase(name, "version")) {
    // Unlike Secure and HttpOnly, which a later attribute cannot unset, "Version=1; Version=0"
    // ends unversioned.
    fields->versioned = IsVersioned(value);
  }
}

}  // namespace

std::optional<SetCookieFields> ParseSetCookie(std::string_view header) {
  size_t semicolon = header.find(';');
  std::string_view pair = header.substr(0, semicolon);
  std::string_view attributes =
      semicolon == std::string_view::npos ? std::string_view() : header.substr(semicolon + 1);

  SetCookieFields fields;
  size_t equals = pair.find('=');
  // Without "=", the trimmed pair becomes the value and the name stays empty, as for "lonely".
  if (equals == std::string_view::npos) {
    fields.value = std::string(TrimBlanks(pair));
  } else {
    fields.name = std::string(TrimBlanks(pair.substr(0, equals)));
    fields.value = std::string(TrimBlanks(pair.substr(equals + 1)));
  }
  // A blank pair or a bare "=" is refused, but "=x" is kept with an empty name.
  if (fields.name.empty() && fields.value.empty()) return std::nullopt;

  while (!attributes.empty()) {
    semicolon = attributes.find(';');
    std::string_view attribute = attributes.substr(0, semicolon);
    attributes = semicolon == std::string_view::npos ? std::string_view()
                                                     : attributes.substr(semicolon + 1);
    equals = attribute.find('=');
    // For "Secure", find gives npos and substr(0, npos) takes the whole attribute as its name,
    // with an empty value.
    std::string_view name = TrimBlanks(attribute.substr(0, equals));
    std::string_view value = equals == std::string_view::npos
                                 ? std::string_view()
                                 : TrimBlanks(attribute.substr(equals + 1));
    ApplyAttribute(name, value, &fields);
  }
  return fields;
}

}  // namespace nfkit::store
