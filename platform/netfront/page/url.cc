/*
 * Makes an address absolute with uriparser. The reference loses surrounding blanks, is %-escaped
 * and is parsed. With a scheme it is only normalized; otherwise it is joined to the escaped,
 * parsed base and the join is normalized. A failed parse, a base without a scheme or a failed join
 * gives an empty string.
 */
#include "platform/netfront/page/url.h"

#include <uriparser/Uri.h>

#include <memory>

namespace nfkit::page {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string Escape(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    // Tabs and line breaks are dropped, not escaped.
    if (c == '\t' || c == '\n' || c == '\r') continue;
    if (byte <= 0x20 || byte >= 0x7F || c == '\\' || c == '"' || c == '<' || c == '>' ||
        c == '^' || c == '`' || c == '{' || c == '|' || c == '}') {
      out += '%';
      // The high and low halves of the byte give two upper-case hex digits: a space, 0x20, becomes
      // %20.
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

// A parsed address; uriparser points into the text, which the record therefore keeps.
struct Uri {
  std::string text;
  UriUriA uri{};
  bool parsed = false;
  ~Uri() {
    if (parsed) uriFreeUriMembersA(&uri);
  }
  bool Parse(std::string address) {
    text = std::move(address);
    const char* error = nullptr;
    parsed = uriParseSingleUriA(&uri, text.c_str(), &error) == URI_SUCCESS;
    return parsed;
  }
};

std::string ToString(const UriUriA* uri) {
  int chars = 0;
  if (uriToStringCharsRequiredA(uri, &chars) != URI_SUCCESS) return {};
  // One extra char gives uriToStringA room for its terminating NUL; the string is then cut back to
  // the counted length.
  std::string out(static_cast<size_t>(chars) + 1, '\0');
  if (uriToStringA(out.data(), uri, chars + 1, nullptr) != URI_SUCCESS) return {};
  out.resize(static_cast<size_t>(chars));
  return out;
}

}  // namespace

std::string ResolveUrl(std::string_view base, std::string_view reference) {
  while (!reference.empty() && IsBlank(reference.front())) reference.remove_prefix(1);
  while (!reference.empty() && IsBlank(reference.back())) reference.remove_suffix(1);
  Uri ref;
  if (!ref.Parse(Escape(reference))) return {};
  if (ref.uri.scheme.first != nullptr) {  // already absolute
    if (uriNormalizeSyntaxA(&ref.uri) != URI_SUCCESS) return ref.text;
    return ToString(&ref.uri);
  }
  Uri absoluteBase;
  if (!absoluteBase.Parse(Escape(base)) || absoluteBase.uri.scheme.first == nullptr) return {};
  Uri result;
  if (uriAddBaseUriA(&result.uri, &ref.uri, &absoluteBase.uri) != URI_SUCCESS) return {};
  // Marked parsed so that the destructor frees the members uriAddBaseUriA filled in.
  result.parsed = true;
  uriNormalizeSyntaxA(&result.uri);
  return ToString(&result.uri);
}

}  // namespace nfkit::page
