// NF_Initialize: the browser built in one call, step by step. A step that fails hands everything
// built so far back through NF_Finalize, so that a failed start leaves nothing running and no
// handle of a freed kit behind.
#include <stdlib.h>

#include <algorithm>

#include "browser/bridge/bridge_state.h"
#include "browser/bridge/downloads.h"
#include "browser/bridge/event_queue.h"
#include "browser/bridge/focus.h"
#include "browser/bridge/http_settings.h"
#include "browser/bridge/key_input.h"
#include "browser/bridge/kit_requests.h"
#include "browser/bridge/link_style.h"
#include "browser/bridge/navigation.h"
#include "browser/bridge/page_ready.h"
#include "browser/bridge/painting.h"
#include "browser/bridge/startup.h"
#include "browser/bridge/startup_settings.h"
#include "browser/bridge/view_modes.h"
#include "platform/netfront/include/port/nf_config.h"
#include "platform/netfront/include/port/nf_viewport.h"
#include "platform/screenawt/screenawt.h"

extern "C" {
int32_t gHeapLimit = 0x800000;
int32_t gOptLogTCPRead = 0;
}

namespace {

// The kit's screen (the port serves screen 1) and its own screen argument.
constexpr int32_t kKitScreen = 1;
constexpr int32_t kKitScreenKind = 3;
// Before the bounds are known the browser is given a large square.
constexpr TRect kStartViewport{0, 0, 1200, 1200};

// Fails the start-up: everything that exists is released again.
int32_t Fail(int32_t result) {
  NF_Finalize();
  return result;
}

// Steps 9 and 10: the bridge's procedures in the browser's slots, each saving the kit's own.
void InstallBrowserProcedures(TBrowser* browser) {
  gNFBridge.savedCacheMaintenanceProc = browser->httpCacheMaintenanceProc;
  browser->httpCacheMaintenanceProc = NF_THTTPChannel_CacheMaintenance_Override;
  browser->clientPullProc = TPageMaker_RegisterClientPull;
  browser->pageEventDefaultAction = NF_PageEditor_EventDefaultAction;
  if (NF_IniInt("keepalivesleep", 1) != 0) {
    // One check serves both connection sets of the pool.
    gNFBridge.savedKeepAliveProc1 = browser->streamPool.keepAliveProc[0];
    if (gNFBridge.savedKeepAliveProc1 != nullptr) {
      browser->streamPool.keepAliveProc[0] = NF_KeepAliveSleepProc1;
    }
    gNFBridge.savedKeepAliveProc2 = browser->streamPool.keepAliveProc[1];
    if (gNFBridge.savedKeepAliveProc2 != nullptr) {
      browser->streamPool.keepAliveProc[1] = NF_KeepAliveSleepProc2;
    }
  }
}

// Step 11: a certificate database that is still empty gets the kit's built-in roots. A database
// that cannot be opened is no failure.
void ImportDefaultCertificates(TBrowserLib* lib) {
  if (NF_IniInt("defaultcerts", 1) == 0) return;
  TCertList* list = TBrowserLib_OpenCertDB(lib);
  if (list == nullptr) return;
  if (TCertList_Length(list) == 0) {
    for (const TSlimX509CertificateInfo* const* root = cSlim_X509CertificateInfos; *root != nullptr;
         ++root) {
      TCertList_ImportCert(list, *root, 0);
    }
  }
  TBrowserLib_CloseCertDB(lib, list);
}

// Step 20: the library's scroll amounts for the start viewport.
void SetStartScrollAmounts(TBrowserLib* lib) {
  const int32_t overlap = gCurrentViewMode == NF_VIEW_MODE_SIMPLE
                              ? 4 * std::min(NF_IniInt("scrolladj", 0), kStartViewport.height)
                              : 0;
  const int32_t vertical = kStartViewport.height - overlap;
  TBrowserLib_SetProperty(lib, TBROWSERLIB_PROP_LINE_SCROLL_Y, vertical);
  TBrowserLib_SetProperty(lib, TBROWSERLIB_PROP_LINE_SCROLL_X, kStartViewport.width);
  TBrowserLib_SetProperty(lib, TBROWSERLIB_PROP_PAGE_SCROLL_Y, vertical);
  TBrowserLib_SetProperty(lib, TBROWSERLIB_PROP_PAGE_SCROLL_X, kStartViewport.width);
}

// Step 22: a missing `underlinelinks` turns underlining on.
void ApplyLinkUnderline() {
  const int32_t links = NF_IniInt("underlinelinks", 0);
  const int32_t thickness = NF_IniInt("underlinelinkthickness", 0);
  if (links < 2) {
    NF_ApplyLinkStyleSheet(NF_IniInt("underlinelinks", 1), thickness);
    return;
  }
  const int32_t chosen = std::max(thickness, links);
  NF_SetUnderlineLinkThickness(chosen);
  NF_ApplyLinkStyleSheet(1, chosen);
}

}  // namespace

int32_t NF_Initialize(void) {
  if (gNFBridge.app != nullptr) return NF_INIT_NO_WINDOW;  // one browser at a time
  JavaVM* vm = gNFBridge.javaVM;
  const int32_t draw_focus = gNFBridge.drawFocus;
  gNFBridge = NFBridgeState{};
  gNFBridge.javaVM = vm;
  gNFBridge.drawFocus = draw_focus;

  // 1-4: configuration, heap, switches, rectangles.
  InitializeMarloNFCfg();  // a missing file leaves every default in force
  gHeapLimit = NF_IniInt("heaplimit", 0x800000);
  gNFBridge.heap = gHeapLimit > 0 ? malloc(static_cast<size_t>(gHeapLimit)) : nullptr;
  if (gNFBridge.heap == nullptr) return Fail(NF_INIT_NO_MEMORY);
  gOptNoPaint = NF_IniInt("opt_nopaint", 0);
  if (gOptNoPaint == 0) gDrawEnable = 1;
  gOptEarlyReady = NF_IniInt("opt_earlyready", 1);
  gOptLogTCPRead = NF_IniInt("opt_logtcpread", 0);
  NF_StoreViewPort(&kStartViewport);
  NF_StoreViewPortFrame(&kStartViewport);
  NF_StoreViewPortBounds(&kStartViewport);

  // 5-7: the kit itself.
  gNFBridge.app = static_cast<TNetFront*>(calloc(1, sizeof(TNetFront)));
  if (gNFBridge.app == nullptr) return Fail(NF_INIT_NO_MEMORY);
  TNetFront* app = gNFBridge.app;
  if (TNetFront_Initialize(app, gNFBridge.heap, gHeapLimit, kKitScreen, kKitScreenKind) != 0) {
    return Fail(NF_INIT_KIT_REFUSED);
  }
  app->paneTitleHook = NF_OnPaneTitle;
  gMinFontSize = NF_IniInt("minfont", 8);
  gMaxFontSize = NF_IniInt("maxfont", 48);
  const nfbridge::FontSizeTable sizes = nfbridge::ConfiguredFontSizes();
  TNetFront_SetFontSize(app, sizes.data());
  gBlackText = NF_IniInt("blacktext", 0);
  TNetFront_SetHandleCommandProc(app, NF_HandleCommandProc);

  // 8-13: the library, its browser and their hooks.
  gNFBridge.lib = TNetFront_BrowserLib_New(app, &kStartViewport, &gNFBridge.browserCompo);
  if (gNFBridge.lib == nullptr) return Fail(NF_INIT_KIT_REFUSED);
  TBrowserLib* lib = gNFBridge.lib;
  TBrowser* browser = TBrowserLib_Browser(lib);
  InstallBrowserProcedures(browser);
  ImportDefaultCertificates(lib);
  TBrowserLib_HookBrowserCommand(lib, TBROWSER_COMMAND_PANE_STATE, NF_OnPaneStateCommand, nullptr);
  TBrowserLib_HookBrowserCommand(lib, TBROWSER_COMMAND_REPAINT, NF_OnRepaintCommand, nullptr);
  TBrowserLib_HookBrowserCommand(lib, TBROWSER_COMMAND_SET_LOCATION, NF_OnSetLocationCommand,
                                 nullptr);
  TBrowser_RegisterChannel(browser, TCONTENT_CHANNEL_ABOUT, browser->aboutChannel);

  // 14-16: the event queue for Java and the request table.
  if (NF_InitEventQueue() != NF_OK) return Fail(NF_INIT_NO_MEMORY);
  if (lib->callBacks == nullptr) {
    lib->callBacks = static_cast<TBrowserLibCallBacks*>(calloc(1, sizeof(TBrowserLibCallBacks)));
    if (lib->callBacks == nullptr) return Fail(NF_INIT_NO_MEMORY);
  }
  NF_FillRequestTable(lib->callBacks);
  lib->notifyUiGuidanceProc = NF_NotifyUiGuidanceProc;
  lib->wakeUpProc = NF_WakeUpCallBackProc;
  lib->notifyStateChangeProc = NF_NotifyStateChange;
  lib->startupHook = 0;
  browser->defaultStyleProc = NF_HTMLDefaultStyle;
  TNetFront_SetUserData(app, lib);

  // 17-20: preferences, focus movement, scroll amounts.
  nfbridge::ApplyStartPreferences(browser, kStartViewport);
  TBrowserLib_SetNotifyFocusMoveProc(lib, NF_NotifyFocusProc);
  nfbridge::ApplySmartFocusSetting(lib);
  SetStartScrollAmounts(lib);

  // 21-25: the window and what is set on it.
  gNFBridge.windowCompo = TBrowserLib_NewWindowCompo(lib, gNFBridge.browserCompo, nullptr);
  if (gNFBridge.windowCompo == nullptr) return Fail(NF_INIT_NO_WINDOW);
  gNFBridge.window = TWindowCompo_BrowserWindow(gNFBridge.windowCompo);
  ApplyLinkUnderline();
  if (NF_IniInt("strictnscookie", 0) != 0) browser->cookieFlags = TCOOKIE_FLAGS_STRICT;
  TBrowserLib_LoadCookieEntries(lib);  // no cookie file yet: reads nothing
  TWindowCompo_SetHandleKeyProc(gNFBridge.windowCompo, NetFrontWindow_HandleKeyProc);
  TWindowCompo_SetFileControlBrowseProc(gNFBridge.windowCompo, nullptr, nullptr);
  TWindowCompo_SetNotifyUiGuidanceProc(gNFBridge.windowCompo, nullptr);

  // 26-30: downloads, character substitution, HTTP.
  NF_RegisterDownloads(browser);
  gNFBridge.savedAdoptMIMETypeProc = browser->adoptMIMETypeProc;
  browser->adoptMIMETypeProc = NF_AdoptMIMEType;
  TBrowserLib_SetSubstituteUnicodeProc(lib, NF_SubstituteUnicode);
  gHTTPCompression = NF_IniInt("httpcompression", 1) == 0 ? 0 : 1;
  browser->requestHeaderHook = NF_OnHTTPRequestHeader;
  browser->requestHeaderHookData = nullptr;

  // 31-34: activation, view modes, the bounds of the frame buffer.
  if (TBrowserCompo_Activate(gNFBridge.browserCompo) != 0) return Fail(NF_INIT_NO_WINDOW);
  if (NF_InitViewModes() != NF_OK) return Fail(NF_INIT_NO_MEMORY);
  NF_LoadViewModes();
  gDomainViewModeImmediate = NF_IniInt("viewmodeflush", 1) == 0 ? 0 : 1;
  gScrollAdj = std::min(NF_IniInt("scrolladj", 0), NF_ViewPort()->height);
  NF_SetBounds(0, 0, getFrameBufferWidth(), getFrameBufferHeight());
  return NF_INIT_OK;
}
