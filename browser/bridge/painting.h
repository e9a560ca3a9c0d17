// Placing the browser on the screen and moving the page under it: bounds, repaints, scrolling and
// paging, and the small questions about the window and its content.
//
// After every change that moves the content the whole viewport is repainted at once (Java then
// refreshes the e-ink screen in one go), the page-ready and screen-updated events are queued and
// the focus is set up again.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/app/nf_browser.h"

#ifdef __cplusplus
extern "C" {
#endif

// The overlap kept between two screens in simple view (netfront.ini `scrolladj`).
extern int32_t gScrollAdj;
// netfront.ini `opt_nopaint`: drawing stays disabled.
extern int32_t gOptNoPaint;

// Puts the browser's frame at x, y with size width x height (screen pixels). A size below 0 or a
// frame whose far corner lies beyond the 32-bit range is refused (-1). Otherwise the kit's result
// of the last window property set.
int32_t NF_SetBounds(int32_t x, int32_t y, int32_t width, int32_t height);
// Makes the kit paint the given screen area now; no event is queued.
int32_t NF_RedrawScreen(int32_t x, int32_t y, int32_t width, int32_t height);
// Makes the kit paint the whole viewport now, then queues the screen-updated event.
int32_t NF_Paint(void);
// Queues the screen-updated event (7) for the active window.
int32_t NF_FrameBufferUpdate(void);

// Scroll the active window's page by, or to (content coordinates); the window argument is not
// used. A vertical move repaints and reports the page ready.
int32_t NF_ScrollBy(TBrowserWindow window, int32_t dx, int32_t dy);
int32_t NF_ScrollTo(TBrowserWindow window, int32_t x, int32_t y);
// One screen down or up: 1 when the page moved, else 0.
int32_t NF_PageDown(void);
int32_t NF_PageUp(void);

// 1 and {0, 0, content width, content height} of the active window's page, or 0.
int32_t NF_GetContentRect(TBrowserWindow window, TRect* out);
// The viewport's x, y, width less x and height less y; any out may be null.
void NF_GetGeometry(int32_t* x, int32_t* y, int32_t* width, int32_t* height);
TBrowserWindow NF_GetActiveWindow(void);
// 1 in simple view (view mode 3), else 0. Also asked by the kit's paragraph painter.
int32_t NF_IsSimpleViewMode(void* unused);
// "20100218Rel-Netfront v3.4".
const char* NF_GetVersion(void);

#ifdef __cplusplus
}  // extern "C"

namespace nfbridge {

// The active window's root pane, or null without library or window.
TBrowserPane* RootPane();
// The same pane while it shows a page, else null.
TBrowserPane* ActivePane();

}  // namespace nfbridge
#endif
