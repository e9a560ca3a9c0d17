/*
 * Parses a Content-Type value into a lower-case MIME type and its charset. It also guesses a MIME
 * type from the extension of the last segment of a path.
 */
#include "platform/netfront/net/content_type.h"

#include "platform/netfront/http/text.h"

namespace nfkit::net {

ContentType ParseContentType(std::string_view value) {
  ContentType type;
  const size_t semicolon = value.find(';');
  type.mimeType = LowerCase(TrimBlanks(value.substr(0, semicolon)));
  // A type without a slash, such as "text", leaves mimeType empty; the charset is still read.
  if (type.mimeType.find('/') == std::string::npos) type.mimeType.clear();
  std::string_view rest = semicolon == std::string_view::npos ? "" : value.substr(semicolon + 1);
  while (!rest.empty()) {
    const size_t end = rest.find(';');
    const std::string_view parameter = TrimBlanks(rest.substr(0, end));
    rest = end == std::string_view::npos ? "" : rest.substr(end + 1);
    const size_t equals = parameter.find('=');
    // Parameters without '=' or with another name are skipped; the first charset found ends the
    // search.
    if (equals == std::string_view::npos ||
        !EqualsNoCase(TrimBlanks(parameter.substr(0, equals)), "charset")) {
      continue;
    }
    std::string_view charset = TrimBlanks(parameter.substr(equals + 1));
    // Quotes are taken off only when both ends have one; "\"x" stays as it is.
    if (charset.size() >= 2 && charset.front() == '"' && charset.back() == '"') {
      charset = charset.substr(1, charset.size() - 2);
    }
    type.charset = std::string(charset);
    break;
  }
  return type;
}

std::string GuessMimeType(std::string_view path) {
  static const std::pair<const char*, const char*> kTypes[] = {
      {"html", "text/html"},      {"htm", "text/html"},      {"xhtml", "application/xhtml+xml"},
      {"css", "text/css"},        {"js", "text/javascript"}, {"txt", "text/plain"},
      {"png", "image/png"},       {"jpg", "image/jpeg"},     {"jpeg", "image/jpeg"},
      {"gif", "image/gif"},       {"svg", "image/svg+xml"},  {"xml", "text/xml"},
      {"epub", "application/epub+zip"}, {"pdf", "application/pdf"},
  };
  // The query and fragment are cut first, so a dot in them does not count: "/a/b?x.png" becomes
  // "/a/b", with no dot, which gives text/html.
  path = path.substr(0, path.find_first_of("?#"));
  const size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  // Only the last segment is searched: "/dir.d/page" has the name "page" and gives text/html.
  if (dot == std::string_view::npos) return "text/html";
  for (const auto& [extension, type] : kTypes) {
    // The match ignores case, so "b.PNG" gives image/png. Only the last extension counts:
    // "a.tar.gz" gives octet-stream, and so does "a.", whose extension is empty.
    if (EqualsNoCase(name.substr(dot + 1), extension)) return type;
  }
  return "application/octet-stream";
}

}  // namespace nfkit::net
