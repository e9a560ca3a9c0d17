// The library's cookie jar and HTTP cache: their files, and clearing them.
#include "platform/netfront/app/records.h"

using nfkit::app::LibImpl;

extern "C" {

// Returns 1 only when a cookie file is named and the save succeeds; both saving and loading use
// StoreNow() as the current time.
int32_t TBrowserLib_SaveCookieEntries(TBrowserLib* lib) {
  TBrowserLibImpl* impl = LibImpl(lib);
  if (impl == nullptr || impl->cookieFile.empty()) return 0;
  return impl->cookies.Save(impl->cookieFile, nfkit::app::StoreNow()) ? 1 : 0;
}

void TBrowserLib_LoadCookieEntries(TBrowserLib* lib) {
  TBrowserLibImpl* impl = LibImpl(lib);
  if (impl == nullptr || impl->cookieFile.empty()) return;
  impl->cookies.Load(impl->cookieFile, nfkit::app::StoreNow());
}

// Both clears answer NF_OK whenever the library exists.
int32_t TBrowserLib_ClearCookie(TBrowserLib* lib) {
  TBrowserLibImpl* impl = LibImpl(lib);
  if (impl == nullptr) return NF_E_FAILED;
  impl->cookies.Clear();
  return NF_OK;
}

int32_t TBrowserLib_ClearCache(TBrowserLib* lib) {
  TBrowserLibImpl* impl = LibImpl(lib);
  if (impl == nullptr) return NF_E_FAILED;
  impl->cache.Clear();
  return NF_OK;
}

}  // extern "C"
