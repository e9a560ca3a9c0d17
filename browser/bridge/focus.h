// Focus: the page-ready and focus events, the record that describes the focused element, the
// focus outline the bridge draws itself straight onto the screen, the small areas it then pushes
// to Java (handleLocalGraphicsUpdate) so that only they are refreshed, the automatic choice of a
// first focus (in simple view among the targets wholly on the screen) and the set-up of the kit's
// smart focus handler.
//
// Everything runs on the Java thread that owns the browser.
#pragma once

#include <stdint.h>

#include "browser/bridge/active_items.h"
#include "platform/netfront/include/app/nf_browser.h"
#include "platform/netfront/include/app/nf_device.h"

#ifdef __cplusplus
extern "C" {
#endif

// Queues the page-ready events (20 first in simple view, then 9), then the focus event when the
// kit's preferences ask for it, and records that the page is ready.
void NF_SendPageReady(void);
// Queues the focus event (15) when the active window has a focused item: 1, else 0.
int32_t NF_PostNotifyFocus(TBrowserLib* lib, TBrowserWindow window);
// The kit's focus-move procedure, called after every move of the focus.
void NF_NotifyFocusProc(TBrowserLib* lib, TBrowserWindow window);
// The focused item of the active window (the window argument is not used), in screen coordinates
// when `screen` is 1; null when nothing focusable has the focus. Freed with NF_ActiveItem_Delete.
NF_ActiveItem* NF_GetCurrentFocus(TBrowserWindow window, int32_t screen);
// Draws the focus outline of the item; 1 when the focused item existed and was handled, else 0.
int32_t NF_DrawCurrentFocus(TBrowserLib* lib, TBrowserWindow window);
// Draws the item's outline (in simple view only when the item lies wholly inside the viewport);
// when it stands elsewhere than the one drawn before, remembers it and, with `send` and a window,
// hands Java the redrawn area.
void NF_DrawFocusOutline(NF_ActiveItem* focus, TBrowserWindow window, int32_t send);
// Draws the two-pixel focus outline around `rect` (screen coordinates) while the outline is on: a
// black ring right around it and a white one outside that. An outline standing elsewhere (or any,
// while the outline is off) is taken away first: the kit repaints its area.
void Vantor_DrawFocusOutline(const TRect* rect);
// Lets the kit choose the first focus among the targets of the view.
int32_t NF_AutoSetFocus(void);
// Applies netfront.ini `smartfocushandler` to the kit's focus movement: 1, or 0 without a window.
int32_t NF_SetupSmartFocus(TBrowserLib* lib, TBrowserWindow window);
// The redrawn area: the focused item's screen rectangle (widened by the outline when it is drawn),
// with the frames of a focused list, drop-down or radio group, cut to the viewport. 1 and `out`,
// or 0.
int32_t NF_GetDamagedGraphicsRectangle(TBrowserLib* lib, TBrowserWindow window, TRect* out);
// The scrolled viewport of the active window (content coordinates): 1, or 0 without an active
// window or out rectangle. The window argument is not used.
int32_t NF_GetContentViewPortRect(TBrowserWindow window, TRect* out);
// Hands Java the redrawn area unless a full-screen update is pending: 1 when one was handed.
int32_t NF_SendDamagedGraphicsRectangles(TBrowserLib* lib, TBrowserWindow window);
// Calls Java's static handleLocalGraphicsUpdate with the three rectangles: 1 when it returned true.
int32_t NF_SendDirtyRectangle(TBrowserWindow window, const TRect* viewport, const TRect* content,
                              const TRect* damaged);
// Lets the kit progress once, paints, draws the focus outline when `draw` is set and hands Java
// the redrawn area; the result of that last step.
int32_t NF_ProgressAndSendDamaged(TBrowserLib* lib, TBrowserWindow window, int32_t draw);
// 1 when the focus outline is drawn (drawFocus and netfront.ini `drawfocushighlight`), else 0.
int32_t NF_IsDrawFocusEnabled(void);
int32_t NF_SetDrawFocus(int32_t flag);

// The first focus of simple view, which takes only targets lying wholly on the screen.
// The next target from `start` (null: from the edge) in `direction` (TFOCUS_DIRECTION_*) that lies
// wholly inside `area` and the pane; `rect` gets its focus rectangle and `viewable` whether it
// shows with the view placed at x, y (TPageEditor_RectIsViewable). Null when none.
const TEventTarget* TPageDepot_FindNeighborEventTargetX_Vantor(TPageDepot* depot,
                                                               const TEventTarget* start,
                                                               int32_t direction, int32_t x,
                                                               int32_t y, const TRect* area,
                                                               int32_t* viewable, TRect* rect);
// The same with the pane's visible area, scrolled to x, y, as the area.
const TEventTarget* TPageDepot_FindNeighborEventTarget_Vantor(TPageDepot* depot,
                                                              const TEventTarget* start,
                                                              int32_t direction, int32_t x,
                                                              int32_t y, int32_t* viewable,
                                                              TRect* rect);
// Gives the page its first focus: by tab index when the kit navigates so, else the first target
// to the right of the top-left corner that shows; nothing when none does.
void TPageDepot_AutoSetFocus_Vantor(TPageDepot* depot);

// NF_GetHighlightLinkSize (nf_device.h) is defined with the focus record, NF_GetSmartFocusParams
// with the focus.
// The axis bias of the smart focus movement (`smartfocus_num_axis_bias` / `..._den_...`): 1, or 0
// when both outs are null.
int32_t NF_GetSmartFocusParams(int32_t* numerator, int32_t* denominator);

#ifdef __cplusplus
}  // extern "C"

namespace nfbridge {

// What NF_SetupSmartFocus does to the library, also before the window exists (start-up).
void ApplySmartFocusSetting(TBrowserLib* lib);

}  // namespace nfbridge
#endif
