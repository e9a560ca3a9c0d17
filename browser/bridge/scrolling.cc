// Scrolling and paging the active window's page.
#include "browser/bridge/bridge_state.h"
#include "browser/bridge/focus.h"
#include "browser/bridge/page_ready.h"
#include "browser/bridge/painting.h"
#include "browser/bridge/view_modes.h"
#include "platform/netfront/include/port/nf_viewport.h"

namespace {

TBrowser* Browser() { return TBrowserLib_Browser(gNFBridge.lib); }

// After the page moved vertically: one repaint of the viewport, the page-ready events, and the
// scrolled viewport remembered as a screen change when it differs from the last one reported.
void PageMoved(TBrowserPane* pane) {
  NF_Paint();
  NF_SendPageReady();
  gNFBridge.viewMoved = 1;
  const TRect scrolled{pane->scrollX, pane->scrollY, pane->visibleWidth, pane->visibleHeight};
  TRect& last = gNFBridge.lastScrollViewport;
  if (TRect_IsEmpty(&last) || last.x != scrolled.x || last.y != scrolled.y ||
      last.width != scrolled.width || last.height != scrolled.height) {
    last = scrolled;
    NF_SetScreenUpdateNeeded(gNFBridge.lib, gNFBridge.window, 1);
  }
}

// Gives the focus back to the element the window records as its focus target when a focus
// candidate exists but nothing is focused, and sets up the focus movement again.
void RestoreFocus() {
  TFocusMoveInfo info{};
  TBrowser_FocusMoveInfo(Browser(), gNFBridge.window, &info, 0, 0);
  if (info.candidate != 0 && info.target == nullptr) {
    TBrowser_SetFocus(Browser(), gNFBridge.window, info.candidate, 0, 0, 0);
  }
  NF_SetupSmartFocus(gNFBridge.lib, gNFBridge.window);
}

enum class ScrollKind { kBy, kTo };

int32_t Scroll(ScrollKind kind, int32_t x, int32_t y) {
  if (gNFBridge.lib != nullptr && gNFBridge.window != 0) {
    TBrowserPane* pane = nfbridge::ActivePane();
    if (pane != nullptr) {
      const int32_t top = pane->scrollY;
      if (kind == ScrollKind::kBy) {
        TBrowserLib_PaneScrollBy(gNFBridge.lib, pane, x, y);
      } else {
        TBrowserLib_PaneScrollTo(gNFBridge.lib, pane, x, y);
      }
      if (pane->scrollY != top) PageMoved(pane);
    }
    RestoreFocus();
  }
  return NF_AutoSetFocus();
}

// A screen up or down, less the overlap simple view keeps. At either end of the page nothing
// moves: no repaint, no page-ready and no new focus, so that a reader's `while (pageDown())`
// ends and an e-ink panel is not flashed for nothing.
int32_t Page(int32_t direction) {
  TBrowserPane* pane = nfbridge::ActivePane();
  if (pane == nullptr) return 0;
  const int32_t adj = gCurrentViewMode == NF_VIEW_MODE_SIMPLE ? gScrollAdj : 0;
  const int32_t step = NF_ViewPort()->height - adj;
  const int32_t top = pane->scrollY;
  TBrowser_PaneScrollBy(Browser(), pane, 0, direction * step);
  if (pane->scrollY == top) return 0;
  NF_Paint();
  NF_SendPageReady();
  gNFBridge.viewMoved = 1;
  NF_AutoSetFocus();
  return 1;
}

}  // namespace

int32_t NF_ScrollBy(TBrowserWindow, int32_t dx, int32_t dy) {
  return Scroll(ScrollKind::kBy, dx, dy);
}

int32_t NF_ScrollTo(TBrowserWindow, int32_t x, int32_t y) {
  return Scroll(ScrollKind::kTo, x, y);
}

int32_t NF_PageDown(void) { return Page(1); }
int32_t NF_PageUp(void) { return Page(-1); }
