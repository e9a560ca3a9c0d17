// The type of a content: read from a Content-Type value, or guessed from a file name.
#pragma once

#include <string>
#include <string_view>

namespace nfkit::net {

struct ContentType {
  std::string mimeType;  // lower case, without parameters; empty when the value names none
  std::string charset;   // the charset parameter as given (unquoted), or empty
};

// "Text/HTML; charset=\"UTF-8\"" gives {"text/html", "UTF-8"}.
ContentType ParseContentType(std::string_view value);
// The type its extension suggests for a path or address ("/a/b.png?x" gives "image/png");
// "application/octet-stream" for an extension the kit does not know, "text/html" for none.
std::string GuessMimeType(std::string_view path);

}  // namespace nfkit::net
