/*
 * Finds the start tags in HTML that arrives in pieces, keeping between calls only position_ and
 * the end tag of the raw-text element it is inside. Scan moves position_ past comments, end tags
 * and declarations and hands each complete start tag that ReadTag parses to the callback. It
 * leaves position_ at the '<' of an incomplete tag, so the next call, given the same text grown
 * longer, reads that tag again. MetaCharset runs one final scan over a fixed head.
 */
#include "platform/netfront/page/tag_scanner.h"

#include <ctype.h>
#include <string.h>

#include <algorithm>

namespace nfkit::page {
namespace {

// The length, from an incomplete tag's '<' to the end of the text, past which Scan stops waiting
// for that tag's '>'.
constexpr size_t kLongestTag = 16 * 1024;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return out;
}

// Tries each position from `from` in turn; an empty needle finds nothing.
size_t FindNoCase(std::string_view text, std::string_view needle, size_t from) {
  if (needle.empty() || text.size() < needle.size()) return std::string_view::npos;
  for (size_t i = from; i + needle.size() <= text.size(); ++i) {
    if (strncasecmp(text.data() + i, needle.data(), needle.size()) == 0) return i;
  }
  return std::string_view::npos;
}

// Reads the tag that starts at text[at] == '<'. Returns the position after its '>', or npos
// when the tag is not complete yet.
size_t ReadTag(std::string_view text, size_t at, ScannedTag* tag) {
  size_t i = at + 1;
  size_t nameStart = i;
  while (i < text.size() && !IsSpace(text[i]) && text[i] != '>' && text[i] != '/') ++i;
  // The name runs to the end, so the tag is incomplete. Scan calls this only with a letter after
  // '<', so the name is never empty.
  if (i >= text.size()) return std::string_view::npos;
  tag->name = Lower(text.substr(nameStart, i - nameStart));
  tag->attributes.clear();
  while (true) {
    while (i < text.size() && (IsSpace(text[i]) || text[i] == '/')) ++i;
    if (i >= text.size()) return std::string_view::npos;
    if (text[i] == '>') return i + 1;
    size_t keyStart = i;
    while (i < text.size() && !IsSpace(text[i]) && text[i] != '>' && text[i] != '=' &&
           !(text[i] == '/' && i + 1 < text.size() && text[i + 1] == '>')) {
      ++i;
    }
    std::string key = Lower(text.substr(keyStart, i - keyStart));
    while (i < text.size() && IsSpace(text[i])) ++i;
    std::string value;
    if (i < text.size() && text[i] == '=') {
      ++i;
      while (i < text.size() && IsSpace(text[i])) ++i;
      if (i >= text.size()) return std::string_view::npos;
      if (text[i] == '"' || text[i] == '\'') {
        // A quoted value runs to the same quote, across spaces and '>'. An unquoted value runs to
        // a space or '>', so "href=x/>" keeps "x/". Entities are left as written.
        size_t close = text.find(text[i], i + 1);
        if (close == std::string_view::npos) return std::string_view::npos;
        value = std::string(text.substr(i + 1, close - i - 1));
        i = close + 1;
      } else {
        size_t valueStart = i;
        while (i < text.size() && !IsSpace(text[i]) && text[i] != '>') ++i;
        value = std::string(text.substr(valueStart, i - valueStart));
      }
    }
    // Even after a whole value, the tag counts as incomplete until the byte after it has come.
    if (i >= text.size()) return std::string_view::npos;
    // A key is empty only at a stray '=', as in "<a =x>", and such a key is dropped.
    if (!key.empty()) tag->attributes.emplace_back(std::move(key), std::move(value));
  }
}

}  // namespace

// Duplicate attributes are all kept, and the first of a name is returned.
const std::string* ScannedTag::Find(std::string_view attribute) const {
  for (const auto& [key, value] : attributes) {
    if (key == attribute) return &value;
  }
  return nullptr;
}

void TagScanner::Scan(std::string_view text, bool final,
                      const std::function<void(const ScannedTag&)>& onTag) {
  ScannedTag tag;
  while (position_ < text.size()) {
    if (!rawTextEnd_.empty()) {
      size_t end = FindNoCase(text, rawTextEnd_, position_);
      if (end == std::string_view::npos) {
        // Keep the last bytes: the end tag may be cut in two.
        if (!final && text.size() >= rawTextEnd_.size()) {
          // The last rawTextEnd_.size() - 1 bytes are searched again next time: with "</script"
          // and 100 bytes, position_ becomes 93. While the text is shorter than the end tag,
          // position_ stays.
          position_ = std::max(position_, text.size() - rawTextEnd_.size() + 1);
        } else if (final) {
          position_ = text.size();
        }
        return;
      }
      // position_ lands on the end tag's '<', which the non-letter branch below skips to its '>'.
      position_ = end;
      rawTextEnd_.clear();
    }
    size_t lt = text.find('<', position_);
    if (lt == std::string_view::npos) {
      position_ = text.size();
      return;
    }
    // position_ is set before any early return, so an incomplete comment or tag is read again from
    // its '<'.
    position_ = lt;
    if (text.substr(lt, 4) == "<!--") {
      size_t end = text.find("-->", lt + 4);
      if (end == std::string_view::npos) {
        if (final) position_ = text.size();
        return;
      }
      position_ = end + 3;
      continue;
    }
    if (lt + 1 >= text.size()) {
      if (final) position_ = text.size();
      return;
    }
    char next = text[lt + 1];
    if (!isalpha(static_cast<unsigned char>(next))) {  // end tags, declarations, stray '<'
      size_t gt = text.find('>', lt + 1);
      if (gt == std::string_view::npos) {
        if (final) position_ = text.size();
        return;
      }
      position_ = gt + 1;
      continue;
    }
    size_t after = ReadTag(text, lt, &tag);
    if (after == std::string_view::npos) {
      // A tag this long is no tag the page needs: step over its '<' rather than read it again
      // with every piece that comes.
      if (final || text.size() - lt > kLongestTag) {
        // Scanning resumes after the '<', so a tag inside the abandoned bytes can still be found.
        position_ = final ? text.size() : lt + 1;
        continue;
      }
      return;
    }
    position_ = after;
    onTag(tag);
    // onTag sees the tag before its raw text is skipped, and "<script/>" still starts raw text.
    if (tag.name == "script" || tag.name == "style" || tag.name == "title" ||
        tag.name == "textarea") {
      rawTextEnd_ = "</" + tag.name;
    }
  }
}

std::string MetaCharset(std::string_view head) {
  // A tag cut by this limit is incomplete in a final scan, so it is never reported.
  head = head.substr(0, 1024);
  std::string found;
  TagScanner scanner;
  scanner.Scan(head, true, [&](const ScannedTag& tag) {
    // The first meta that sets `found` wins. A charset="" leaves `found` empty, so a later meta
    // can still win.
    if (!found.empty() || tag.name != "meta") return;
    if (const std::string* charset = tag.Find("charset")) {
      found = Lower(*charset);
      return;
    }
    const std::string* equiv = tag.Find("http-equiv");
    const std::string* content = tag.Find("content");
    if (equiv == nullptr || content == nullptr || Lower(*equiv) != "content-type") return;
    // For example, content "text/html; charset=UTF-8" gives "utf-8": the value starts after the
    // '=' and any spaces or quotes, and stops at a space, ';' or quote.
    std::string lower = Lower(*content);
    size_t at = lower.find("charset");
    if (at == std::string::npos) return;
    at = lower.find('=', at);
    if (at == std::string::npos) return;
    ++at;
    while (at < lower.size() && (IsSpace(lower[at]) || lower[at] == '"' || lower[at] == '\'')) ++at;
    size_t end = at;
    while (end < lower.size() && !IsSpace(lower[end]) && lower[end] != ';' && lower[end] != '"' &&
           lower[end] != '\'') {
      ++end;
    }
    found = lower.substr(at, end - at);
  });
  while (!found.empty() && IsSpace(found.back())) found.pop_back();
  while (!found.empty() && IsSpace(found.front())) found.erase(found.begin());
  return found;
}

}  // namespace nfkit::page
