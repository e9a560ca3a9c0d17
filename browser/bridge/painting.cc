// Bounds and repaints.
#include <limits>

#include "browser/bridge/bridge_state.h"
#include "browser/bridge/event_queue.h"
#include "browser/bridge/focus.h"
#include "browser/bridge/painting.h"
#include "browser/bridge/view_modes.h"
#include "platform/netfront/include/port/nf_viewport.h"

extern "C" {
// Starts at 21 pixels and is subtracted from the vertical scroll amounts only while the view mode
// is simple; other modes get no overlap.
int32_t gScrollAdj = 21;
// Any nonzero value makes NF_RedrawScreen leave gDrawEnable at 0 after it has painted.
int32_t gOptNoPaint = 0;
}

namespace {

// The vertical scroll amounts keep this overlap between two screens in simple view.
int32_t ScreenOverlap() { return gCurrentViewMode == NF_VIEW_MODE_SIMPLE ? gScrollAdj : 0; }

// Callers form their sums in 64 bits before asking, so an x plus width beyond INT32_MAX is caught
// here instead of wrapping.
bool FitsInt32(int64_t value) {
  return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

}  // namespace

int32_t NF_SetBounds(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (width < 0 || height < 0 || !FitsInt32(int64_t{x} + width) ||
      !FitsInt32(int64_t{y} + height)) {
    return NF_E_FAILED;
  }
  // The frame keeps the given origin, while the bounds have the same size placed at 0, 0.
  const TRect frame{x, y, width, height};
  const TRect bounds{0, 0, width, height};
  NF_StoreViewPort(&frame);
  NF_StoreViewPortFrame(&frame);
  NF_StoreViewPortBounds(&bounds);
  if (gNFBridge.browserCompo != nullptr) TBrowserCompo_Reshape(gNFBridge.browserCompo, &frame);
  // After the reshape the viewport stored as the frame is replaced by one reaching from the screen
  // origin to the frame's far corner; for x 10 and width 600 its width is 610.
  const TRect viewport{0, 0, x + width, y + height};
  NF_StoreViewPort(&viewport);

  TBrowserLib* lib = gNFBridge.lib;
  const TBrowserWindow window = gNFBridge.window;
  // Without a library or window the bounds are still stored, and 0 is returned.
  if (lib == nullptr || window == 0) return 0;
  // Line and page scrolling use the same amounts; a height of 800 in simple view with the default
  // overlap gives 779 vertically, and the full width horizontally.
  const int32_t vertical = height - ScreenOverlap();
  TBrowserLib_WindowSetProperty(lib, window, TBROWSERLIB_PROP_LINE_SCROLL_Y, vertical);
  TBrowserLib_WindowSetProperty(lib, window, TBROWSERLIB_PROP_LINE_SCROLL_X, width);
  TBrowserLib_WindowSetProperty(lib, window, TBROWSERLIB_PROP_PAGE_SCROLL_Y, vertical);
  return TBrowserLib_WindowSetProperty(lib, window, TBROWSERLIB_PROP_PAGE_SCROLL_X, width);
}

// Without an app nothing is painted or queued.
int32_t NF_Paint(void) {
  if (gNFBridge.app == nullptr) return 0;
  const TRect* viewport = NF_ViewPort();
  TWaveEvent paint{};
  paint.type = TWAVE_EVENT_PAINT;
  paint.x = viewport->x;
  paint.y = viewport->y;
  paint.width = viewport->width;
  paint.height = viewport->height;
  TNetFront_ProcessEvent(gNFBridge.app, &paint);
  return NF_FrameBufferUpdate();
}

int32_t NF_FrameBufferUpdate(void) {
  return NF_PostEvent(NF_EVENT_SCREEN_UPDATED, gNFBridge.window, 0, nullptr);
}

int32_t NF_RedrawScreen(int32_t x, int32_t y, int32_t width, int32_t height) {
  TWindowCompo* compo = gNFBridge.windowCompo;
  if (compo == nullptr) return 0;
  TRect frame{};
  TWnd_FrameRectX(compo, &frame);
  // The screen area is made relative to the window component's frame; the 64-bit subtraction keeps
  // an x near INT32_MIN from wrapping.
  const int64_t left = int64_t{x} - frame.x;
  const int64_t top = int64_t{y} - frame.y;
  if (width < 0 || height < 0 || !FitsInt32(left) || !FitsInt32(top)) return 0;
  const TRect area{static_cast<int32_t>(left), static_cast<int32_t>(top), width, height};
  TWnd_InvalRectX(compo, &area);
  // The pending paint events are flushed before the focus outline is drawn, so the outline is
  // drawn after the repaint.
  TWave_Event_FlushPaintEventX(TWnd_ScreenX(compo), 1);
  gDrawEnable = gOptNoPaint ? 0 : 1;
  NF_ActiveItem* focus = NF_GetCurrentFocus(gNFBridge.window, 1);
  if (focus != nullptr) {
    NF_DrawFocusOutline(focus, gNFBridge.window, 0);
    // The focus item returned by NF_GetCurrentFocus is deleted here once its outline is drawn.
    NF_ActiveItem_Delete(focus);
  }
  return 1;
}
