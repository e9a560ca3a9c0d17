// Small questions about the window and its content.
#include "browser/bridge/bridge_state.h"
#include "browser/bridge/painting.h"
#include "browser/bridge/view_modes.h"
#include "platform/netfront/include/port/nf_viewport.h"

namespace nfbridge {

// Null while no library is loaded or the window handle is 0; otherwise the library's browser is
// asked for that window's root pane.
TBrowserPane* RootPane() {
  if (gNFBridge.lib == nullptr || gNFBridge.window == 0) return nullptr;
  return TBrowser_WindowRootPane(TBrowserLib_Browser(gNFBridge.lib), gNFBridge.window);
}

// The root pane only when it has an editor, so callers never see a pane without one as content.
TBrowserPane* ActivePane() {
  TBrowserPane* pane = RootPane();
  return pane != nullptr && pane->editor != nullptr ? pane : nullptr;
}

}  // namespace nfbridge

// The window argument is ignored. Returns 0 and leaves out untouched when there is no active pane
// or out is null; otherwise the rectangle starts at 0,0.
int32_t NF_GetContentRect(TBrowserWindow, TRect* out) {
  TBrowserPane* pane = nfbridge::ActivePane();
  if (pane == nullptr || out == nullptr) return 0;
  *out = TRect{0, 0, pane->contentWidth, pane->contentHeight};
  return 1;
}

void NF_GetGeometry(int32_t* x, int32_t* y, int32_t* width, int32_t* height) {
  const TRect* viewport = NF_ViewPort();
  if (x != nullptr) *x = viewport->x;
  if (y != nullptr) *y = viewport->y;
  // The viewport's width and height are taken as far edges here, so the size is their distance
  // from x and y: x 10 and width 610 give 600.
  if (width != nullptr) *width = viewport->width - viewport->x;
  if (height != nullptr) *height = viewport->height - viewport->y;
}

TBrowserWindow NF_GetActiveWindow(void) { return gNFBridge.window; }

int32_t NF_IsSimpleViewMode(void*) { return gCurrentViewMode == NF_VIEW_MODE_SIMPLE ? 1 : 0; }

const char* NF_GetVersion(void) { return "20100218Rel-Netfront v3.4"; }
