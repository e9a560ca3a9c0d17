// Feeds arbitrary header values to the readers of Content-Disposition and WWW-Authenticate and to
// the extension check, and checks what they promise: a file name is never empty and holds no
// control character, and the kit's reader gives the name the value reader found, made safe for a
// file on the device.
#include <stddef.h>
#include <stdint.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/netfront/base/file_name.h"
#include "platform/netfront/include/app/nf_net.h"
#include "platform/netfront/net/header_params.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string value(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string> name = nfkit::net::ContentDispositionFileName(value);
  if (name) {
    if (name->empty()) abort();
    for (const char c : *name) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) abort();
    }
  }
  TString* kit = nullptr;
  const int32_t read = slim_inet_read_content_disposition(value.data(),
                                                          static_cast<int32_t>(value.size()), &kit);
  const std::string file = name ? nfkit::SafeFileName(*name) : std::string();
  if ((read > 0) != !file.empty() || (read > 0 && static_cast<size_t>(read) != file.size())) {
    abort();
  }
  if (kit != nullptr) {
    if (std::string_view(String_Lock(kit), static_cast<size_t>(String_Length(kit))) != file) {
      abort();
    }
    String_Unlock(kit);
    String_Delete(kit);
  }
  nfkit::net::BasicRealm(value);
  // The first line as the list of extensions, the rest as the address.
  const size_t cut = value.find('\n');
  const std::string list = value.substr(0, cut);
  const std::string url = cut == std::string::npos ? std::string() : value.substr(cut + 1);
  nfkit::net::HasListedSuffix(url, list);
  return 0;
}
