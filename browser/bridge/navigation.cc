/*
 * Drives navigation of the bridge's one browser window through the kit library kept in gNFBridge;
 * each entry point first checks NF_HasBrowserWindow and then acts on gNFBridge.window.
 * gNFBridge.navigating is set when an address is opened. It is cleared here when the kit refuses
 * the navigation or Java drops a held command, and otherwise by NavigationFinished in
 * page_ready.cc. The set-location hook either holds a plain command of the root pane for Java
 * (netfront.ini `urlintercept` 1), after posting an event with the address, or applies the view
 * mode for the new address. NF_RespondSetLocation later drops or resumes a held command.
 */
#include "browser/bridge/navigation.h"

#include "browser/bridge/bridge_state.h"
#include "browser/bridge/event_queue.h"
#include "browser/bridge/view_modes.h"
#include "platform/netfront/include/port/nf_config.h"

namespace {

TBrowser* Browser() { return TBrowserLib_Browser(gNFBridge.lib); }

}  // namespace

int32_t NF_SetLocation(const char* address) {
  // Without a browser nothing is started, and nothing will report a navigation finished.
  if (!NF_HasBrowserWindow()) return NF_E_FAILED;
  // Set before the kit is called and cleared again below when the kit reports it took no
  // navigation.
  gNFBridge.navigating = 1;
  const int32_t result =
      TBrowserLib_WindowSetLocation(gNFBridge.lib, address != nullptr ? address : NF_START_PAGE,
                                    gNFBridge.window, 1, 0, 0, 0, 0, -2);
  if (result < 0) gNFBridge.navigating = 0;  // the kit took no navigation
  return result;
}

int32_t NF_Reload(void) {
  if (!NF_HasBrowserWindow()) return 0;
  // The root pane's address serves only as a test that a page is open; its use is dropped at once
  // because the reload itself does not need it.
  TFixedString* url = TBrowser_WindowMakeRootPaneURL(Browser(), gNFBridge.window);
  if (url == nullptr) return 0;  // no page open
  TFixedString_Use(url, -1);
  // 1 only when the kit answers NF_OK; any other code, even a positive one, reports 0.
  return TBrowser_WindowReload(Browser(), gNFBridge.window, 1) == NF_OK ? 1 : 0;
}

int32_t NF_Abort(void) {
  if (!NF_HasBrowserWindow()) return 0;
  return TBrowserLib_WindowAbort(gNFBridge.lib, gNFBridge.window);
}

TFixedString* NF_GetCurrentURL(void) {
  if (!NF_HasBrowserWindow()) return nullptr;
  return TBrowser_WindowMakeRootPaneURL(Browser(), gNFBridge.window);
}

TString* NF_GetCurrentTitle(void) {
  if (!NF_HasBrowserWindow()) return nullptr;
  return TBrowser_WindowMakeRootPaneTitle(Browser(), gNFBridge.window);
}

void NF_GetPageLoadingInfo(int32_t* knownContents, int32_t* knownReceived, int32_t* knownTotal,
                           int32_t* unknownContents, int32_t* unknownReceived) {
  *knownContents = *knownReceived = *knownTotal = *unknownContents = *unknownReceived = 0;
  // The outputs were zeroed above, so without a browser the caller reads five zeros.
  if (!NF_HasBrowserWindow()) return;
  TBrowserWindowProgressInfo info{};
  // Both fields are set to -1 before the kit fills the record; every field is then copied out by
  // name.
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
  // A command without an address, or one arriving without a browser, goes on untouched.
  if (command == nullptr || command->address == nullptr || !NF_HasBrowserWindow()) {
    return TBROWSER_HOOK_PROCEED;
  }
  TBrowserPane* pane = TBrowser_WindowRootPane(Browser(), gNFBridge.window);
  // Only commands for the active window's root pane are intercepted; frames and other windows
  // proceed.
  if (pane == nullptr || command->pane != pane) return TBROWSER_HOOK_PROCEED;
  if (NF_IniInt("urlintercept", 0) == 1) {
    // When intercepting, only the plain kind is held; any other kind goes on without the view mode
    // being applied.
    if (command->kind != TBROWSER_SETLOCATION_PLAIN) return TBROWSER_HOOK_PROCEED;
    // Marks the library's current command as held; NF_RespondSetLocation clears this again when
    // Java drops it.
    gNFBridge.lib->commandHeld = 1;
    NF_PostEvent(NF_EVENT_LOCATION_HELD, gNFBridge.window, 0, command->address);
    return TBROWSER_HOOK_HOLD;
  }
  // Without interception the view mode for the new address is applied before the kit goes on.
  NF_ApplyViewModeForURL(command->address, 0);
  return TBROWSER_HOOK_PROCEED;
}

void NF_RespondSetLocation(int32_t ok) {
  TBrowserLib* lib = gNFBridge.lib;
  if (lib == nullptr) return;
  TBrowserCommand* command = lib->currentCommand;
  // An answer counts only while a set-location command is current; otherwise it is ignored.
  if (command == nullptr || command->command != TBROWSER_COMMAND_SET_LOCATION) return;
  if (ok == 0) {
    lib->commandHeld = 0;
    // The reply is finalized, then the command is aborted and finalized, and both library pointers
    // are cleared so that a later answer finds no command.
    TBrowserReply_Finalize(lib->currentReply);
    TBrowserCommand_Abort(command);
    TBrowserCommand_Finalize(command);
    lib->currentCommand = nullptr;
    lib->currentReply = nullptr;
    gNFBridge.navigating = 0;  // the dropped navigation never reports its end
    return;
  }
  // The view mode was skipped when the command was held, so it is applied now, before the kit
  // resumes the command.
  if (command->address != nullptr) NF_ApplyViewModeForURL(command->address, 0);
  TBrowserLib_ProcessSetLocation(lib);
}
