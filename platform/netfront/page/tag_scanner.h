// A light scan of HTML start tags, for what the page must know before the document is built: the
// character set a <meta> declares, the <base> address and the style sheets <link>ed from the
// head. It reads bytes as they come; a tag cut at the end of what has arrived is read again
// with the bytes that follow. Comments and the content of script, style, title and textarea
// elements are skipped.
#pragma once

#include <stddef.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nfkit::page {

struct ScannedTag {
  std::string name;  // lower case
  std::vector<std::pair<std::string, std::string>> attributes;  // names in lower case
  const std::string* Find(std::string_view attribute) const;
};

class TagScanner {
 public:
  // Scans `text` from where the previous call stopped (the text only grows between calls) and
  // calls `onTag` for every complete start tag. `final`: no more bytes will come.
  void Scan(std::string_view text, bool final, const std::function<void(const ScannedTag&)>& onTag);

 private:
  size_t position_ = 0;
  std::string rawTextEnd_;  // "</script" while inside a script element, and so on
};

// The character set a <meta> among the first 1024 bytes declares, lower case; empty when none.
std::string MetaCharset(std::string_view head);

}  // namespace nfkit::page
