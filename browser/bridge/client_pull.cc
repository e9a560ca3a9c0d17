// The browser's client-pull registration, in place of the kit's own: a meta refresh of a page
// goes to the address the page wrote, resolved against the page, after its delay.
#include <string_view>

#include "browser/bridge/navigation.h"

namespace {

// Some pages write the address between two "&#39;" (an apostrophe as a character reference).
constexpr std::string_view kQuote = "&#39;";

std::string_view WithoutQuotes(std::string_view text) {
  if (text.size() > kQuote.size() && text.starts_with(kQuote)) {
    text.remove_prefix(kQuote.size());
    if (text.size() > kQuote.size() && text.ends_with(kQuote)) text.remove_suffix(kQuote.size());
  }
  return text;
}

// One more use of the document's own address: what a refresh without an address reloads.
TFixedString* DocumentAddress(TPageMaker* maker) {
  if (maker->documentAddress == nullptr) return nullptr;
  TFixedString_Use(maker->documentAddress, 1);
  return maker->documentAddress;
}

}  // namespace

int32_t TPageMaker_RegisterClientPull(TPageMaker* maker, const char* address, int32_t length,
                                      int32_t delay) {
  if (maker == nullptr) return 0;
  TFixedString* pull = nullptr;
  if (length >= 1 && address != nullptr) {
    const std::string_view text = WithoutQuotes(std::string_view(address, static_cast<size_t>(length)));
    TFixedString* base = maker->base != nullptr ? maker->base : maker->documentAddress;
    if (slim_www_make_html_url(text.data(), static_cast<int32_t>(text.size()), base,
                               maker->charset, &pull) == NF_E_NOMEMORY) {
      return 0;
    }
  }
  if (pull == nullptr) pull = DocumentAddress(maker);
  if (pull == nullptr) return 0;
  TFixedString_Use(maker->pullAddress, -1);
  maker->pullAddress = pull;
  maker->pullDelay = delay;
  if (delay == 0) maker->flags |= TPAGEMAKER_FLAG_PULL_NOW;
  return 1;
}
