// Placeholders of the focus module while it is written: every function gives its neutral answer.
#include "platform/netfront/include/nf_browser.h"
#include "platform/netfront/include/nf_page.h"

extern "C" {

// Only the window's root pane is filled in, never a target, so the result is 1 whenever a root
// pane exists.
int32_t TBrowser_FocusMoveInfo(TBrowser* browser, TBrowserWindow window, TFocusMoveInfo* info,
                               int32_t, int32_t) {
  if (info == nullptr) return 0;
  *info = TFocusMoveInfo{};
  info->pane = TBrowser_WindowRootPane(browser, window);
  return info->pane != nullptr ? 1 : 0;
}
int32_t TBrowser_FocusMoveInfoByTarget(TBrowser*, TBrowserPane*, const TEventTarget*,
                                       TFocusMoveInfo* info) {
  // The record is cleared when given, and the answer is always 0.
  if (info != nullptr) *info = TFocusMoveInfo{};
  return 0;
}
int32_t TBrowser_SetFocus(TBrowser*, TBrowserWindow, TElement, int32_t, int32_t, int32_t) {
  // No focus can be set here: every call gives NF_E_NOTFOUND.
  return NF_E_NOTFOUND;
}
int32_t TBrowserWindow_SetFocusX(TBrowserWindow, TBrowserPane*, const TEventTarget*, int32_t,
                                 int32_t, int32_t) {
  return NF_E_NOTFOUND;
}
int32_t TBrowserLib_IsSmartFocusHandlerEnabled(TBrowserLib*) { return 0; }
// The window is not looked at. Any non-null library gives its first standard handler.
TFocusHandler* TBrowserLib_WindowFocusHandler(TBrowserLib* lib, TBrowserWindow) {
  return lib != nullptr ? lib->smartFocusHandlers[0].standard : nullptr;
}
int32_t SmartFocusHandler_AutoSetFocus(TFocusHandler*, TBrowserPane*, const TRect*, int32_t) {
  return 0;
}
void TPageDepot_AutoSetFocus(TPageDepot*) {}
int32_t TFocusMoveInfo_Bottom(const TFocusMoveInfo* info) {
  // The plain bottom edge, y + height: a rect {40, 100, 80, 16} gives 116.
  return info != nullptr ? info->rect.y + info->rect.height : 0;
}
void SmartFocusHandler_TargetExInfo(TFocusHandler*, const TFocusMoveInfo*, int32_t* left,
                                    int32_t* bottom) {
  // Each output that is given gets the no-target value, and either pointer may be null.
  if (left != nullptr) *left = TFOCUS_NO_TARGET;
  if (bottom != nullptr) *bottom = TFOCUS_NO_TARGET;
}
int32_t TSmartStandardFocusHandler_AxisOverlapDirection(TFocusHandler*, int32_t, const TRect*,
                                                        const TRect*, int32_t* code,
                                                        int32_t* side) {
  // No direction is found: code 0, side -1 and an overlap of 0.
  if (code != nullptr) *code = 0;
  if (side != nullptr) *side = -1;
  return 0;
}
int32_t TSmartStandardFocusHandler_ScanDisplayList(TFocusHandler*, TBrowserPane*,
                                                   const TFocusMoveInfo*, int32_t,
                                                   TFocusMoveInfo* best) {
  // The best record is cleared and the rating is 0, meaning no candidate.
  if (best != nullptr) *best = TFocusMoveInfo{};
  return 0;
}
int32_t TBrowserLib_DefaultKeyPress(TBrowserLib*, TBrowserPane*, int32_t, int32_t, int32_t) {
  return 0;
}
int32_t TBrowserLib_DefaultKeyRelease(TBrowserLib*, TBrowserPane*, int32_t, int32_t, int32_t) {
  return 0;
}
int32_t TBrowserLib_DefaultKeyChar(TBrowserLib*, TBrowserPane*, int32_t, int32_t, int32_t) {
  return 0;
}
TBrowserPane* TBrowserLib_WindowActiveBrowserPane(TBrowserLib* lib, TBrowserWindow window) {
  // The active pane is taken to be the window's root pane.
  return TBrowser_WindowRootPane(TBrowserLib_Browser(lib), window);
}
const TEventTarget* TPageDepot_FirstEventTarget(TPageDepot*, int32_t) { return nullptr; }
const TEventTarget* TPageDepot_NeighborEventTarget(TPageDepot*, const TEventTarget*, int32_t) {
  return nullptr;
}
int32_t TPageDepot_IsFocusTargetVisible(TPageDepot*, const TEventTarget*) { return 0; }
int32_t TPageDepot_FocusTargetRectX(TPageDepot*, const TEventTarget*, TRect* out) {
  // The rect is zeroed and 0 returned, as for a target with no place.
  if (out != nullptr) *out = TRect{0, 0, 0, 0};
  return 0;
}
const TEventTarget* TPageDepot_FindNeighborEventTargetX(TPageDepot*, const TEventTarget*, int32_t,
                                                        int32_t, int32_t, const TRect*,
                                                        int32_t* viewable, TRect*) {
  // Nothing is found, and nothing is viewable.
  if (viewable != nullptr) *viewable = 0;
  return nullptr;
}
void TBrowserLib_SetTabIndexNavigation(TBrowserLib*, int32_t) {}
int32_t TPageDepot_TabIndexNavigation(TPageDepot*) { return 0; }
const TEventTarget* TPageDepot_FindLowestTabIndex(TPageDepot*) { return nullptr; }
TBrowserPane* TPageDepot_Pane(TPageDepot*) { return nullptr; }
int32_t TBrowserPane_IsActive(TBrowserPane*) { return 0; }
void TBrowserPane_ContentRect(TBrowserPane* pane, TRect* out) {
  if (out == nullptr) return;
  *out = pane != nullptr ? TRect{0, 0, pane->visibleWidth, pane->visibleHeight} : TRect{0, 0, 0, 0};
}
TPageLayout* TPageDepot_PageLayout(TPageDepot*) { return nullptr; }
int32_t TPageLayout_Width(TPageLayout*) { return 0; }
int32_t TPageLayout_Height(TPageLayout*) { return 0; }
void TPageLayout_CalcScrolledPosition(TPageLayout*, int32_t x, int32_t y, int32_t* outX,
                                      int32_t* outY) {
  // Coordinates pass through unchanged, with no scroll offset applied.
  if (outX != nullptr) *outX = x;
  if (outY != nullptr) *outY = y;
}
// No rectangle is reported as viewable.
int32_t TPageEditor_RectIsViewable(TPageLayout*, const TRect*, int32_t, int32_t) { return 0; }

}  // extern "C"
