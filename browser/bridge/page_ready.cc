#include "browser/bridge/page_ready.h"

#include "browser/bridge/active_items.h"

#include "browser/bridge/bridge_state.h"
#include "browser/bridge/event_queue.h"
#include "browser/bridge/focus.h"
#include "browser/bridge/painting.h"
#include "browser/bridge/view_modes.h"
#include "platform/netfront/include/port/nf_config.h"
#include "platform/netfront/include/port/nf_viewport.h"

extern "C" {
int32_t gReadySent = 0;
int32_t gOptEarlyReady = 1;
}

namespace nfbridge {

int32_t gIdleLimit = 10;

}  // namespace nfbridge

namespace {

// The window's automatic image-loading bound, lifted while a page of the history or a reload
// loads, and whether it is lifted now: it is put back at the end of that load, also when the load
// brought no page (it failed, or was stopped).
int32_t imageBound = -1;
bool imageBoundLifted = false;

TBrowser* Browser() { return TBrowserLib_Browser(gNFBridge.lib); }

// The notice concerns the active window, whose root pane `document` flags ask for the history
// treatment (a move in the history or a reload).
TBrowserPane* HistoryPane(const TBrowserStateNotice* notice, bool incoming) {
  if (notice->window == 0 || notice->window != gNFBridge.window) return nullptr;
  TBrowserPane* pane = nfbridge::RootPane();
  if (pane == nullptr) return nullptr;
  const int32_t flags = incoming ? pane->incomingDocumentFlags : pane->currentDocumentFlags;
  return (flags & TDOCUMENT_HISTORY_MASK) != 0 ? pane : nullptr;
}

void LoadingStarted(const TBrowserStateNotice* notice) {
  imageBoundLifted = HistoryPane(notice, true) != nullptr;
  if (imageBoundLifted) {
    imageBound = TBrowser_WindowAutoLoadImageBound(Browser(), notice->window);
    TBrowser_WindowSetAutoLoadImageBound(Browser(), notice->window, -1);
  }
  NF_PostEvent(NF_EVENT_LOADING, 1, 0, nullptr);
  gReadySent = 0;
  NF_SetScreenUpdateNeeded(gNFBridge.lib, notice->window, 1);
}

void LoadingEnded(const TBrowserStateNotice* notice) {
  NF_PostEvent(NF_EVENT_LOADING, 0, 0, nullptr);
  if (gNFBridge.viewMoved) {
    // The user moved the view while the page loaded: the page is reported ready again.
    gNFBridge.viewMoved = 0;
    if (!gNFBridge.readyPending) nfbridge::ArmPageReady(true);
  } else if (gReadySent) {
    // An early ready was sent: a second one follows the end of loading, after a repaint.
    nfbridge::ArmPageReady(true);
  }
  if (imageBoundLifted && notice->window == gNFBridge.window) {
    imageBoundLifted = false;
    TBrowser_WindowSetAutoLoadImageBound(Browser(), notice->window, imageBound);
  }
  if (TBrowserPane* pane = HistoryPane(notice, false)) {
    TBrowser_PaneScrollTo(Browser(), pane, gNFBridge.historyScrollX, gNFBridge.historyScrollY);
  }
}

void NavigationFinished() {
  int32_t changed = 0;
  if (gNFBridge.lib != nullptr && gNFBridge.window != 0) {
    TFixedString* url = TBrowser_WindowMakeRootPaneURL(Browser(), gNFBridge.window);
    if (url != nullptr) {
      changed = NF_ApplyViewModeForURL(TFixedString_Chars(url), 1);
      TFixedString_Use(url, -1);
    }
  }
  // A changed view mode lays the page out again, and that brings its own notifications.
  if (changed == 0) nfbridge::ArmPageReady(false);
  gNFBridge.navigating = 0;
}

}  // namespace

namespace nfbridge {

void ArmPageReady(bool repaint) {
  gNFBridge.readyPending = 1;
  if (repaint) gNFBridge.repaintNeeded = 1;
  gNFBridge.idleRounds = 0;
  gIdleLimit = NF_IniInt("pagereadyidlelimit", 10);
}

void SendArmedPageReady(bool forceRepaint) {
  if (gNFBridge.repaintNeeded || forceRepaint) {
    gNFBridge.repaintNeeded = 0;
    NF_Paint();
  }
  NF_SendPageReady();
  gNFBridge.readyPending = 0;
}

}  // namespace nfbridge

int32_t NF_NotifyStateChange(TBrowserLib*, const TBrowserStateNotice* notice) {
  if (notice == nullptr || gNFBridge.lib == nullptr) return 0;
  switch (notice->kind) {
    case TBROWSER_STATE_LOADING:
      if (notice->value == 1) {
        NF_DropActiveItems();  // their page is about to go
        LoadingStarted(notice);
      } else if (notice->value == 0) {
        LoadingEnded(notice);
      }
      break;
    case TBROWSER_STATE_NAVIGATING:
      if (notice->value == 0) NavigationFinished();
      break;
    case TBROWSER_STATE_SECURE:
      if (notice->value == 0 || notice->value == 1) {
        NF_PostEvent(NF_EVENT_SECURITY, notice->value, 0, nullptr);
      }
      break;
    default:
      break;
  }
  return 0;
}

int32_t NF_OnPaneStateCommand(TBrowserLib*, TBrowserCommand* command) {
  if (command != nullptr) {
    if (command->paneState == 0) {
      gNFBridge.repaintNeeded = 0;
      gNFBridge.viewMoved = 0;
    } else if (command->paneState == 1) {
      gNFBridge.repaintNeeded = 1;
    }
  }
  return TBROWSER_HOOK_PROCEED;
}

int32_t NF_OnRepaintCommand(TBrowserLib*, TBrowserCommand*) {
  gNFBridge.repaintNeeded = 1;
  return TBROWSER_HOOK_PROCEED;
}

int32_t NF_SetScreenUpdateNeeded(TBrowserLib*, TBrowserWindow, int32_t value) {
  if (gNFBridge.screenUpdateNeeded == value) return 0;
  gNFBridge.screenUpdateNeeded = value;
  return 1;
}

int32_t NF_GetScreenUpdateNeeded(TBrowserLib*, TBrowserWindow) {
  return gNFBridge.screenUpdateNeeded;
}
