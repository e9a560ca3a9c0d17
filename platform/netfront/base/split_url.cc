// The C face of the kit's address splitter.
#include <optional>

#include "platform/netfront/base/url.h"
#include "platform/netfront/include/app/nf_base.h"

namespace {

// A new string of the part, or null for an empty one; false when memory ran out.
bool PartString(const std::string& part, TString** out) {
  *out = nullptr;
  if (part.empty()) return true;
  *out = String_NewCSLength(part.data(), static_cast<int32_t>(part.size()));
  return *out != nullptr;
}

}  // namespace

extern "C" {

int32_t slim_split_url_ss(const char* url, TSlimURLParts* parts) {
  if (parts == nullptr) return NF_E_FAILED;
  *parts = TSlimURLParts{nullptr, nullptr, -1, nullptr};
  if (url == nullptr) return NF_E_FAILED;
  const std::optional<nfkit::url::Parts> split = nfkit::url::Split(url);
  if (!split) return NF_E_FAILED;
  parts->port = split->port;
  if (!PartString(split->scheme, &parts->scheme) || !PartString(split->host, &parts->host) ||
      !PartString(split->path, &parts->path)) {
    TSlimURLParts_Finalize(parts);
    return NF_E_NOMEMORY;
  }
  return NF_OK;
}

void TSlimURLParts_Finalize(TSlimURLParts* parts) {
  if (parts == nullptr) return;
  String_Delete(parts->scheme);
  String_Delete(parts->host);
  String_Delete(parts->path);
  *parts = TSlimURLParts{nullptr, nullptr, -1, nullptr};
}

}  // extern "C"
