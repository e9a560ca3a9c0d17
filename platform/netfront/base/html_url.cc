// Addresses as pages write them, made absolute for the kit's callers.
#include <new>
#include <string>
#include <string_view>

#include "platform/netfront/base/charsets.h"
#include "platform/netfront/base/url.h"
#include "platform/netfront/include/app/nf_base.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The reference with its query in the page's character set (escaped later with the rest).
std::string QueryInCharset(std::string_view reference, int32_t charset) {
  // Only the part between the first '?' and the following '#' is recoded; the path and the
  // fragment stay UTF-8. For "a?q=x#y", only "q=x" passes through FromUtf8, and a character the
  // set lacks becomes the escaped reference "%26%23N%3B".
  size_t query = reference.find('?');
  if (query == std::string_view::npos) return std::string(reference);
  size_t fragment = reference.find('#', query);
  if (fragment == std::string_view::npos) fragment = reference.size();
  std::string out(reference.substr(0, query + 1));
  out += nfkit::charsets::FromUtf8(reference.substr(query + 1, fragment - query - 1), charset,
                                   nfkit::charsets::Unmappable::kEscapedReference);
  out += reference.substr(fragment);
  return out;
}

}  // namespace

extern "C" int32_t slim_www_make_html_url(const char* text, int32_t length,
                                          const TFixedString* base, int32_t charset,
                                          TFixedString** out) {
  // Clearing the result first means a caller sees null on every failing or empty return.
  if (out != nullptr) *out = nullptr;
  if (text == nullptr || base == nullptr || out == nullptr || length < 0) return NF_E_FAILED;
  std::string_view reference(text, static_cast<size_t>(length));
  while (!reference.empty() && IsBlank(reference.front())) reference.remove_prefix(1);
  while (!reference.empty() && IsBlank(reference.back())) reference.remove_suffix(1);
  // A reference made only of blanks returns NF_OK with no address, as does one that Resolve
  // rejects.
  if (reference.empty()) return NF_OK;
  try {
    std::optional<std::string> address = nfkit::url::Resolve(
        std::string_view(TFixedString_Chars(base), static_cast<size_t>(base->length)),
        QueryInCharset(reference, charset));
    if (!address) return NF_OK;
    *out = TFixedString_New(address->data(), static_cast<int32_t>(address->size()));
  } catch (const std::bad_alloc&) {
    return NF_E_NOMEMORY;
  }
  return *out == nullptr ? NF_E_NOMEMORY : NF_OK;
}
