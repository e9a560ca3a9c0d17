// Where the browser keeps its files (the five directories), and its cookies and HTTP cache.
//
// The cookie file is "cookie.dat" in the persistent-file directory and the cache lives in the
// cache directory, or in the persistent one while no cache directory is set. The kit hears of
// both as library properties; it copies the text of each.
#include "browser/bridge/bridge_state.h"
#include "browser/bridge/http_settings.h"
#include "browser/bridge/view_modes.h"
#include "platform/netfront/include/port/nf_viewport.h"

namespace {

// Sets a directory property of the library to `text` (the kit copies it).
void SetPathProperty(TBrowserLib* lib, int32_t property, const char* text) {
  TString* value = String_NewCS(text);
  if (value == nullptr) return;
  TBrowserLib_SetProperty(lib, property, reinterpret_cast<intptr_t>(value));
  String_Delete(value);
}

// The persistent directory changed on a running browser: the cookies move to its cookie.dat, the
// cache too while it has no directory of its own, and the view modes are read from it. An empty
// directory is no directory: no cookie file then, rather than one at the top of the file system.
void MovePersistentFiles(TBrowserLib* lib, const char* directory) {
  TString* path = String_NewCS(directory);
  if (path == nullptr) return;
  if (NF_GetDirectory(NF_DIR_CACHE_FILES)[0] == '\0') {
    TBrowserLib_SetProperty(lib, TBROWSERLIB_PROP_CACHE_DIRECTORY, reinterpret_cast<intptr_t>(path));
  }
  TBrowserLib_SaveCookieEntries(lib);
  if (directory[0] == '\0' || String_AppendCS(path, "/cookie.dat") == NF_OK) {
    TBrowserLib_SetProperty(lib, TBROWSERLIB_PROP_COOKIE_FILE, reinterpret_cast<intptr_t>(path));
    TBrowserLib_LoadCookieEntries(lib);
  }
  String_Delete(path);
  NF_LoadViewModes();
}

}  // namespace

void NF_SetDirectory(unsigned number, const char* path) {
  if (number < NF_DIR_DOWNLOADS || number > NF_DIR_CACHE_FILES) return;
  // A refused path (too long) leaves the previous directory in force, for the kit too.
  if (NF_StoreDirectory(number, path) != 0) return;
  TBrowserLib* lib = gNFBridge.lib;
  if (lib == nullptr) return;
  const char* stored = NF_GetDirectory(number);
  if (number == NF_DIR_CACHE_FILES) {
    SetPathProperty(lib, TBROWSERLIB_PROP_CACHE_DIRECTORY, stored);
  } else if (number == NF_DIR_PERSISTENT_FILES) {
    MovePersistentFiles(lib, stored);
  }
}

int32_t NF_SaveCookieEntries(void) {
  if (gNFBridge.lib == nullptr) return 0;
  return TBrowserLib_SaveCookieEntries(gNFBridge.lib) != 0 ? 1 : 0;
}

int32_t NF_ClearCookies(void) {
  return gNFBridge.lib != nullptr ? TBrowserLib_ClearCookie(gNFBridge.lib) : NF_E_FAILED;
}

int32_t NF_ClearCache(void) {
  return gNFBridge.lib != nullptr ? TBrowserLib_ClearCache(gNFBridge.lib) : NF_E_FAILED;
}
