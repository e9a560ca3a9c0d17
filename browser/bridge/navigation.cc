#include "browser/bridge/navigation.h"

#include "browser/bridge/bridge_state.h"
#include "browser/bridge/event_queue.h"
#include "browser/bridge/view_modes.h"
#include "browser/port/netfront_config.h"

namespace {

TBrowser* Browser() { return TBrowserLib_Browser(gNFBridge.lib); }

bool BrowserWithWindow() { return gNFBridge.lib != nullptr && gNFBridge.window != 0; }

}  // namespace

int32_t NF_SetLocation(const char* address) {
  if (!BrowserWithWindow()) return NF_E_FAILED;
  gNFBridge.navigating = 1;
  return TBrowserLib_WindowSetLocation(gNFBridge.lib, address != nullptr ? address : NF_START_PAGE,
                                       gNFBridge.window, 1, 0, 0, 0, 0, -2);
}

TFixedString* NF_GetCurrentURL(void) {
  if (!BrowserWithWindow()) return nullptr;
  return TBrowser_WindowMakeRootPaneURL(Browser(), gNFBridge.window);
}

TString* NF_GetCurrentTitle(void) {
  if (!BrowserWithWindow()) return nullptr;
  return TBrowser_WindowMakeRootPaneTitle(Browser(), gNFBridge.window);
}

void NF_GetPageLoadingInfo(int32_t* knownContents, int32_t* knownReceived, int32_t* knownTotal,
                           int32_t* unknownContents, int32_t* unknownReceived) {
  *knownContents = *knownReceived = *knownTotal = *unknownContents = *unknownReceived = 0;
  if (!BrowserWithWindow()) return;
  TBrowserWindowProgressInfo info{};
  info.head = -1;
  info.unknownReceived = -1;  // the last word, as the record has always been prepared
  TBrowserWindow_CalcProgressInfo(gNFBridge.window, &info);
  *knownContents = info.knownContents;
  *knownReceived = info.knownReceived;
  *knownTotal = info.knownTotal;
  *unknownContents = info.unknownContents;
  *unknownReceived = info.unknownReceived;
}

int32_t NF_OnSetLocationCommand(TBrowserLib*, TBrowserCommand* command) {
  if (command == nullptr || command->address == nullptr || !BrowserWithWindow()) {
    return TBROWSER_HOOK_PROCEED;
  }
  TBrowserPane* pane = TBrowser_WindowRootPane(Browser(), gNFBridge.window);
  if (pane == nullptr || command->pane != pane) return TBROWSER_HOOK_PROCEED;
  if (NF_IniInt("urlintercept", 0) == 1) {
    if (command->kind != TBROWSER_SETLOCATION_PLAIN) return TBROWSER_HOOK_PROCEED;
    gNFBridge.lib->commandHeld = 1;
    NF_PostEvent(NF_EVENT_LOCATION_HELD, gNFBridge.window, 0, command->address);
    return TBROWSER_HOOK_HOLD;
  }
  NF_ApplyViewModeForURL(command->address, 0);
  return TBROWSER_HOOK_PROCEED;
}

void NF_RespondSetLocation(int32_t ok) {
  TBrowserLib* lib = gNFBridge.lib;
  if (lib == nullptr) return;
  TBrowserCommand* command = lib->currentCommand;
  if (command == nullptr || command->command != TBROWSER_COMMAND_SET_LOCATION) return;
  if (ok == 0) {
    lib->commandHeld = 0;
    TBrowserReply_Finalize(lib->currentReply);
    TBrowserCommand_Abort(command);
    TBrowserCommand_Finalize(command);
    lib->currentCommand = nullptr;
    lib->currentReply = nullptr;
    return;
  }
  if (command->address != nullptr) NF_ApplyViewModeForURL(command->address, 0);
  TBrowserLib_ProcessSetLocation(lib);
}

// A meta refresh is resolved against the page's base address and its character set, which the
// kit's page maker keeps; that comes with the navigation natives. Until then the kit's own
// registration does the work.
int32_t TPageMaker_RegisterClientPull(TPageMaker* maker, const char* address, int32_t length,
                                      int32_t delay) {
  TPageMakerClientPullProc kit = gNFBridge.savedClientPullProc;
  return kit != nullptr ? kit(maker, address, length, delay) : 0;
}
