// NF_Finalize: the browser taken down in the reverse order of its start, releasing only what
// exists, so that it also ends a start-up that failed half way and does nothing the second time.
#include <stdlib.h>

#include "browser/bridge/active_items.h"
#include "browser/bridge/bridge_state.h"
#include "browser/bridge/downloads.h"
#include "browser/bridge/event_queue.h"
#include "browser/bridge/http_settings.h"
#include "browser/bridge/regions.h"
#include "browser/bridge/startup.h"
#include "browser/bridge/view_modes.h"
#include "platform/netfront/include/port/nf_config.h"

int32_t NF_Finalize(void) {
  gNFBridge.quit = 1;
  if (gNFBridge.lib != nullptr) TBrowserLib_SaveCookieEntries(gNFBridge.lib);
  NF_FinalizeEventQueue();
  NF_FinalizeRegions();
  if (gActiveItemsInitialized) {
    NF_FreeActiveItems(&gActiveItems);
    gActiveItemsInitialized = 0;
  }
  NF_FinalizeViewModes();
  NF_ReleaseHTTPHeaders();
  NF_AbandonDownload();  // a book not finished is not left half written
  NF_ReleaseDownloadSettings();
  if (TBrowserLib* lib = gNFBridge.lib) {
    free(lib->callBacks);
    lib->callBacks = nullptr;
    TNetFront_BrowserLib_Delete(gNFBridge.app, lib);
  }
  if (gNFBridge.app != nullptr) {
    TNetFront_Finalize(gNFBridge.app);
    free(gNFBridge.app);
  }
  free(gNFBridge.heap);
  // Nothing of the kit may be reached any more: every handle goes with it. The Java VM is
  // forgotten by the native that ends the browser; Java's choice of the focus outline stays.
  JavaVM* vm = gNFBridge.javaVM;
  const int32_t draw_focus = gNFBridge.drawFocus;
  gNFBridge = NFBridgeState{};
  gNFBridge.javaVM = vm;
  gNFBridge.drawFocus = draw_focus;
  gNFBridge.quit = 1;
  return FinalizeMarloNFCfg();
}
