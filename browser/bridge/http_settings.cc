#include "browser/bridge/http_settings.h"

#include "browser/bridge/bridge_state.h"
#include "browser/bridge/event_queue.h"
#include "browser/bridge/view_modes.h"
#include "browser/port/viewport_state.h"

extern "C" {
int32_t gHTTPCompression = 1;
TString* gExtraHTTPHeader = nullptr;
int32_t gExtraHTTPHeaderForProxy = 0;
TString* gHTTPSUrl = nullptr;
TString* gHTTPSHeader = nullptr;
}

namespace {

// The persistent directory changed on a running browser: the cookies move to its cookie.dat.
void MoveCookieFile(TBrowserLib* lib, const char* directory) {
  TString* path = String_NewCS(directory);
  if (path == nullptr) return;
  if (NF_GetDirectory(NF_DIR_CACHE_FILES)[0] == '\0') {
    TBrowserLib_SetProperty(lib, TBROWSERLIB_PROP_CACHE_DIRECTORY, reinterpret_cast<intptr_t>(path));
  }
  TBrowserLib_SaveCookieEntries(lib);
  if (String_AppendCS(path, "/cookie.dat") == NF_OK) {
    TBrowserLib_SetProperty(lib, TBROWSERLIB_PROP_COOKIE_FILE, reinterpret_cast<intptr_t>(path));
    TBrowserLib_LoadCookieEntries(lib);
  }
  String_Delete(path);
  NF_LoadViewModes();
}

// Takes the header line of the kit's `token` out of the request's header lines (the request is
// given a new string; a string that cannot be made leaves the line in).
void RemoveHeaderLine(THTTPRequest* request, int32_t token) {
  const char* text = String_Lock(request->headers);
  int32_t length = 0;
  const char* line = slim_inet_find_http_headerX(text, token, &length);
  TString* edited = nullptr;
  if (line != nullptr) {
    const char* rest = line + length;
    if (*rest == '\r') ++rest;
    if (*rest == '\n') ++rest;
    edited = String_NewCSLength(text, static_cast<int32_t>(line - text));
    if (edited != nullptr && String_AppendCS(edited, rest) != NF_OK) {
      String_Delete(edited);
      edited = nullptr;
    }
  }
  String_Unlock(request->headers);
  if (edited == nullptr) return;
  String_Delete(request->headers);
  request->headers = edited;
}

int32_t KeepAlive(THTTPKeepAliveProc saved, void* pool, int32_t socket, void* tls) {
  if (saved == nullptr) return -1;
  int32_t result = saved(pool, socket, tls);
  return result == -2 ? -3 : result;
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
    TString* cache = String_NewCS(stored);
    if (cache == nullptr) return;
    TBrowserLib_SetProperty(lib, TBROWSERLIB_PROP_CACHE_DIRECTORY, reinterpret_cast<intptr_t>(cache));
    String_Delete(cache);  // the kit keeps a copy of the text
  } else if (number == NF_DIR_PERSISTENT_FILES) {
    MoveCookieFile(lib, stored);
  }
}

// The extra header lines of Java come with the HTTP natives; for now the hook keeps the kit from
// asking for compressed bodies when the configuration says so.
int32_t NF_OnHTTPRequestHeader(THTTPRequest* request, void*) {
  if (request == nullptr || request->headers == nullptr || gHTTPCompression != 0) return 0;
  RemoveHeaderLine(request, THTTP_HEADER_ACCEPT_ENCODING);
  return 0;
}

void NF_THTTPChannel_CacheMaintenance_Override(THTTPChannelContent* content, void* channel,
                                               int32_t reason) {
  if (gNFBridge.savedCacheMaintenanceProc != nullptr) {
    gNFBridge.savedCacheMaintenanceProc(content, channel, reason);
  }
  if (content == nullptr) return;
  if (content->state != THTTP_CHANNEL_STATE_STATUS && content->state != THTTP_CHANNEL_STATE_FROM_CACHE) {
    return;
  }
  if (content->status < 100 || content->status > 505) return;
  NF_PostEvent(NF_EVENT_HTTP_STATUS, content->status, 0,
               content->statusText != nullptr ? content->statusText : "");
}

int32_t NF_KeepAliveSleepProc1(void* pool, int32_t socket, void* tls) {
  return KeepAlive(gNFBridge.savedKeepAliveProc1, pool, socket, tls);
}

int32_t NF_KeepAliveSleepProc2(void* pool, int32_t socket, void* tls) {
  return KeepAlive(gNFBridge.savedKeepAliveProc2, pool, socket, tls);
}

void NF_ReleaseHTTPHeaders(void) {
  String_Delete(gExtraHTTPHeader);
  String_Delete(gHTTPSHeader);
  String_Delete(gHTTPSUrl);
  gExtraHTTPHeader = gHTTPSHeader = gHTTPSUrl = nullptr;
}
