// The user agent and the proxy of the browser's window, and the bridge's wrappers around the
// kit's HTTP channel (status lines reported to Java) and around its keep-alive check.
#include "browser/bridge/http_settings.h"

#include <stdint.h>
#include <string.h>

#include "browser/bridge/bridge_state.h"
#include "browser/bridge/event_queue.h"
#include "platform/netfront/include/app/nf_browser.h"

namespace {

// Applies the set to the active window and releases what it holds.
void ApplyToWindow(TBrowserPrefSet* set) {
  TBrowserLib_SetPref(gNFBridge.lib, gNFBridge.window, set, 1);
  TBrowserPrefSet_Finalize(set);
}

int32_t KeepAlive(THTTPKeepAliveProc saved, void* pool, int32_t socket, void* tls) {
  if (saved == nullptr) return -1;
  const int32_t result = saved(pool, socket, tls);
  return result == -2 ? -3 : result;
}

}  // namespace

int32_t NF_SetUserAgent(const char* agent) {
  if (!NF_HasBrowserWindow() || agent == nullptr) return 0;
  TBrowserPrefSet set;
  TBrowserPrefSet_Initialize(&set, 0);
  set.userAgent = String_NewCS(agent);
  if (set.userAgent == nullptr) return 0;  // no memory: nothing applied
  set.isSet |= TPREF_BIT(TPREF_USER_AGENT);
  ApplyToWindow(&set);
  return 1;
}

void NF_SetProxy(const char* host, int32_t port, int32_t secondPort) {
  if (!NF_HasBrowserWindow()) return;
  TBrowserPrefSet set;
  TBrowserPrefSet_Initialize(&set, 0);
  if (host != nullptr) {
    // A host that cannot be copied changes nothing: the requests must not go around the proxy.
    set.proxyHost = TFixedString_New(host, static_cast<int32_t>(strnlen(host, INT32_MAX)));
    if (set.proxyHost == nullptr) return;
    set.proxyEnabled = 1;
  }
  set.proxyPort = port;
  set.proxySecondPort = secondPort;
  set.isSet |= TPREF_BIT(TPREF_PROXY);
  ApplyToWindow(&set);
}

void NF_THTTPChannel_CacheMaintenance_Override(THTTPChannelContent* content, void* channel,
                                               int32_t reason) {
  if (gNFBridge.savedCacheMaintenanceProc != nullptr) {
    gNFBridge.savedCacheMaintenanceProc(content, channel, reason);
  }
  if (content == nullptr) return;
  if (content->state != THTTP_CHANNEL_STATE_STATUS &&
      content->state != THTTP_CHANNEL_STATE_FROM_CACHE) {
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
