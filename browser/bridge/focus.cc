/*
 * Queues the page-ready and focus events, and reacts to each move of the focus. NF_SendPageReady
 * posts the ready events and, when the kit's preference asks for it, the focus event through
 * NF_PostNotifyFocus. NF_NotifyFocusProc compares the pane's scrolled viewport with
 * gNFBridge.lastScrollViewport; a change marks a full-screen update as pending, and while one is
 * pending it posts nothing itself. NF_AutoSetFocus lets the kit pick a first focus, and the
 * smart-focus functions apply netfront.ini settings.
 */
#include "browser/bridge/focus.h"

#include "browser/bridge/bridge_state.h"
#include "browser/bridge/event_queue.h"
#include "browser/bridge/page_ready.h"
#include "browser/bridge/painting.h"
#include "browser/bridge/view_modes.h"
#include "platform/netfront/include/app/nf_page.h"
#include "platform/netfront/include/app/nf_widgets.h"
#include "platform/netfront/include/port/nf_config.h"

namespace {

// The place in the kit's preference block that asks for the focus event with every page-ready.
constexpr int kReadyReportsFocusPref = 5;

// The pane's scrolled viewport in content coordinates.
TRect ScrolledViewport(const TBrowserPane* pane) {
  return TRect{pane->scrollX, pane->scrollY, pane->visibleWidth, pane->visibleHeight};
}

// Compares field by field, so two empty rectangles at different places still count as different.
bool SameRect(const TRect& a, const TRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

namespace nfbridge {

void ApplySmartFocusSetting(TBrowserLib* lib) {
  // Only 0 turns the handler off and skips the rest; every other value runs the set-up below.
  if (NF_IniInt("smartfocushandler", 1) == 0) {
    TBrowserLib_EnableSmartFocusHandler(lib, 0);
    return;
  }
  TBrowserLib_EnableSmartFocusHandler(lib, 1);
  TBrowserLib_SetProperty(lib, TBROWSERLIB_PROP_SMART_FOCUS_WRAP, 0);
  // Each handler's standard and vertical parts get the same scroll adjustment, with wrapping
  // already switched off.
  for (const TSmartFocusHandler& handler : lib->smartFocusHandlers) {
    TFocusHandler_SetAdjustScrollAmount(handler.standard, 1, 0, 0);
    TFocusHandler_SetAdjustScrollAmount(handler.vertical, 1, 0, 0);
  }
}

}  // namespace nfbridge

void NF_SendPageReady(void) {
  if (gCurrentViewMode == NF_VIEW_MODE_SIMPLE) NF_PostEvent(NF_EVENT_SIMPLE_VIEW_READY, 0, 0, nullptr);
  NF_PostEvent(NF_EVENT_PAGE_READY, 0, 0, nullptr);
  TBrowserLib* lib = gNFBridge.lib;
  if (lib != nullptr && gNFBridge.window != 0) {
    // Dropping a pending full-screen update lets later damaged-rectangle sends through, since
    // those return 0 while one is pending.
    if (NF_GetScreenUpdateNeeded(lib, gNFBridge.window)) {
      NF_SetScreenUpdateNeeded(lib, gNFBridge.window, 0);
    }
    if (TBrowserLib_Browser(lib)->prefs[kReadyReportsFocusPref] == 1) {
      NF_PostNotifyFocus(lib, gNFBridge.window);
    }
  }
  gReadySent = 1;
}

int32_t NF_PostNotifyFocus(TBrowserLib*, TBrowserWindow) {
  NF_ActiveItem* focus = NF_GetCurrentFocus(gNFBridge.window, 0);
  // The record only shows that a focus exists; it is freed at once and the event carries no
  // coordinates.
  if (focus == nullptr) return 0;
  NF_PostEvent(NF_EVENT_FOCUS, gNFBridge.window, 0, nullptr);
  NF_ActiveItem_Delete(focus);
  return 1;
}

void NF_NotifyFocusProc(TBrowserLib* lib, TBrowserWindow window) {
  if (gNFBridge.window == 0) return;
  if (lib != nullptr && window != 0) {
    TBrowserPane* pane = nfbridge::ActivePane();
    if (pane != nullptr) {
      const TRect scrolled = ScrolledViewport(pane);
      TRect& last = gNFBridge.lastScrollViewport;
      // An empty remembered viewport counts as a change too, and the new viewport replaces it.
      if (TRect_IsEmpty(&last) || !SameRect(last, scrolled)) {
        last = scrolled;
        NF_SetScreenUpdateNeeded(lib, window, 1);  // the move scrolled the page
      }
    }
  }
  // With the whole screen to refresh, the pump reports the screen and then the focus.
  if (NF_GetScreenUpdateNeeded(lib, window)) return;
  NF_PostNotifyFocus(lib, window);
}

int32_t NF_AutoSetFocus(void) {
  if (!NF_HasBrowserWindow()) return 0;
  TBrowserPane* pane = TBrowserLib_WindowActiveBrowserPane(gNFBridge.lib, gNFBridge.window);
  // A pane without a depot has no page to focus.
  if (pane == nullptr || pane->depot == nullptr) return 0;
  // Simple view shows whole things only, and so takes a first focus only among them.
  if (NF_IsSimpleViewMode(nullptr)) {
    TPageDepot_AutoSetFocus_Vantor(pane->depot);
  } else {
    TPageDepot_AutoSetFocus(pane->depot);
  }
  return 1;
}

int32_t NF_SetupSmartFocus(TBrowserLib* lib, TBrowserWindow window) {
  if (lib == nullptr || window == 0) return 0;
  nfbridge::ApplySmartFocusSetting(lib);
  return 1;
}

int32_t NF_GetSmartFocusParams(int32_t* numerator, int32_t* denominator) {
  // Either out may be null, and then only the other is filled; 7 and 4 are NF_IniInt's fallbacks.
  if (numerator == nullptr && denominator == nullptr) return 0;
  if (numerator != nullptr) *numerator = NF_IniInt("smartfocus_num_axis_bias", 7);
  if (denominator != nullptr) *denominator = NF_IniInt("smartfocus_den_axis_bias", 4);
  return 1;
}
