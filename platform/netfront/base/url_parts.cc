// The URL splitter of the kit's C interface, over the address helpers.
#include <string.h>

#include "platform/netfront/base/url.h"
#include "platform/netfront/include/nf_base.h"

namespace {

// A new string of `text`; true when made.
bool Part(const std::string& text, TString** out) {
  *out = String_NewCSLength(text.data(), static_cast<int32_t>(text.size()));
  return *out != nullptr;
}

}  // namespace

extern "C" {

int32_t slim_split_url_ss(const char* url, int32_t length, TSlimURLParts* parts) {
  // With nowhere to write nothing is done; otherwise every pointer is nulled first, so any failure
  // below leaves nothing to free.
  if (parts == nullptr) return 0;
  *parts = TSlimURLParts{nullptr, nullptr, nullptr, -1, nullptr, nullptr, nullptr};
  if (url == nullptr) return 0;
  // A negative length means the text runs to its terminator.
  const size_t size = length < 0 ? strlen(url) : static_cast<size_t>(length);
  std::optional<nfkit::url::Parts> split;
  try {
    // Split's string work can throw bad_alloc, which is turned into a failure here.
    split = nfkit::url::Split(std::string_view(url, size));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  if (!split) return 0;
  // Scheme and path are always made; the other parts only when present, so an absent part stays
  // null.
  bool made = Part(split->scheme, &parts->scheme) && Part(split->path, &parts->path);
  if (made && !split->userInfo.empty()) made = Part(split->userInfo, &parts->userInfo);
  if (made && !split->host.empty()) made = Part(split->host, &parts->host);
  if (made && split->hasQuery) made = Part(split->query, &parts->query);
  if (made && split->hasFragment) made = Part(split->fragment, &parts->fragment);
  if (!made) {
    // When a string cannot be made, those already made are released.
    TSlimURLParts_Finalize(parts);
    return 0;
  }
  parts->port = split->port;
  return 1;
}

void TSlimURLParts_Finalize(TSlimURLParts* parts) {
  if (parts == nullptr) return;
  for (TString* part : {parts->scheme, parts->userInfo, parts->host, parts->path, parts->query,
                        parts->fragment}) {
    String_Delete(part);
  }
  *parts = TSlimURLParts{nullptr, nullptr, nullptr, -1, nullptr, nullptr, nullptr};
}

}  // extern "C"
