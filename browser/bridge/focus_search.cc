// The first focus of simple view. Simple view shows only what fits the screen whole, so its first
// focus is sought as the kit seeks its own, except that a target counts as showing only when it
// lies wholly inside the area, never when it merely overlaps it.
#include <stdint.h>

#include "browser/bridge/focus.h"
#include "browser/bridge/focus_common.h"
#include "platform/netfront/include/app/nf_page.h"

namespace {

// `r` lies wholly inside `area`.
bool Inside(const TRect& r, const TRect& area) {
  return r.x >= area.x && r.y >= area.y &&
         int64_t{r.x} + r.width <= int64_t{area.x} + area.width &&
         int64_t{r.y} + r.height <= int64_t{area.y} + area.height;
}

// Every walk along a chain stops after as many steps as the page has targets, so that a chain
// that the page broke into a loop cannot hold the browser.
int32_t ChainLimit(TPageDepot* depot) { return TPageDepot_EventTargetCount(depot); }

// The first target of the direction's chain that may start a move and lies wholly inside `area`.
const TEventTarget* FirstInside(TPageDepot* depot, int32_t direction, const TRect& area) {
  const int32_t limit = ChainLimit(depot);
  int32_t steps = 0;
  for (const TEventTarget* t = TPageDepot_FirstEventTarget(depot, direction);
       t != nullptr && steps < limit; t = TPageDepot_NeighborEventTarget(depot, t, direction)) {
    ++steps;
    if ((t->flags & TTARGET_CHAIN_START_MASK) == TTARGET_FLAG_LINK && Inside(t->rect, area)) {
      return t;
    }
  }
  return nullptr;
}

}  // namespace

const TEventTarget* TPageDepot_FindNeighborEventTargetX_Vantor(TPageDepot* depot,
                                                               const TEventTarget* start,
                                                               int32_t direction, int32_t x,
                                                               int32_t y, const TRect* area,
                                                               int32_t* viewable, TRect* rect) {
  if (viewable != nullptr) *viewable = 0;
  if (depot == nullptr || area == nullptr) return nullptr;
  const TEventTarget* t = start != nullptr ? TPageDepot_NeighborEventTarget(depot, start, direction)
                                           : FirstInside(depot, direction, *area);
  TPageLayout* layout = TPageDepot_PageLayout(depot);
  TBrowserPane* pane = TPageDepot_Pane(depot);
  if (layout == nullptr || pane == nullptr) return nullptr;
  TRect content{};
  TBrowserPane_ContentRect(pane, &content);
  const TRect page{0, 0, TPageLayout_Width(layout), TPageLayout_Height(layout)};
  const int32_t limit = ChainLimit(depot);
  for (int32_t steps = 0; t != nullptr && steps < limit;
       t = TPageDepot_NeighborEventTarget(depot, t, direction), ++steps) {
    if ((t->flags & TTARGET_FLAG_EXCLUDED) != 0 || !TPageDepot_IsFocusTargetVisible(depot, t)) {
      continue;
    }
    TRect focus{};
    if (!TPageDepot_FocusTargetRectX(depot, t, &focus)) continue;
    if (!Inside(focus, (t->flags & TTARGET_FLAG_FIXED) != 0 ? content : page)) continue;
    if (rect != nullptr) *rect = focus;
    if (viewable != nullptr) *viewable = TPageEditor_RectIsViewable(layout, &focus, x, y);
    return t;
  }
  return nullptr;
}

const TEventTarget* TPageDepot_FindNeighborEventTarget_Vantor(TPageDepot* depot,
                                                              const TEventTarget* start,
                                                              int32_t direction, int32_t x,
                                                              int32_t y, int32_t* viewable,
                                                              TRect* rect) {
  if (viewable != nullptr) *viewable = 0;
  TBrowserPane* pane = depot != nullptr ? TPageDepot_Pane(depot) : nullptr;
  TPageLayout* layout = depot != nullptr ? TPageDepot_PageLayout(depot) : nullptr;
  if (pane == nullptr || layout == nullptr) return nullptr;
  TRect area{};
  TBrowserPane_ContentRect(pane, &area);
  int32_t left = 0;
  int32_t top = 0;
  TPageLayout_CalcScrolledPosition(layout, x, y, &left, &top);
  area = nfbridge::HeldRect(int64_t{area.x} + left, int64_t{area.y} + top, area.width,
                            area.height);
  return TPageDepot_FindNeighborEventTargetX_Vantor(depot, start, direction, x, y, &area,
                                                    viewable, rect);
}

void TPageDepot_AutoSetFocus_Vantor(TPageDepot* depot) {
  TBrowserPane* pane = depot != nullptr ? TPageDepot_Pane(depot) : nullptr;
  TPageLayout* layout = depot != nullptr ? TPageDepot_PageLayout(depot) : nullptr;
  if (pane == nullptr || layout == nullptr) return;
  const TEventTarget* chosen = nullptr;
  if (TPageDepot_TabIndexNavigation(depot)) {
    const TElement current =
        pane->focusTarget != 0 ? pane->focusTarget : pane->previousFocusTarget;
    const TEventTarget* candidate = nullptr;
    if (current == 0) {
      candidate = TPageDepot_FindLowestTabIndex(depot);
    } else if (const TEventTarget* focus = TPageDepot_FindEventTarget(depot, current);
               focus != nullptr && focus->tabIndex >= 1) {
      const TEventTarget* next =
          TPageDepot_NeighborEventTarget(depot, focus, TFOCUS_DIRECTION_RIGHT);
      if (next != nullptr && next->tabIndex != 0) candidate = next;
    }
    TRect rect{};
    if (candidate != nullptr && TPageDepot_FocusTargetRectX(depot, candidate, &rect) &&
        TPageEditor_RectIsViewable(layout, &rect, 0, 0)) {
      chosen = candidate;
    }
  }
  if (chosen == nullptr) {
    int32_t viewable = 0;
    TRect rect{};
    chosen = TPageDepot_FindNeighborEventTarget_Vantor(depot, nullptr, TFOCUS_DIRECTION_RIGHT, 0,
                                                       0, &viewable, &rect);
    if (chosen == nullptr || !viewable) return;
  }
  // A focus already where it would go is left alone: nothing to repaint or report.
  if (chosen->element == pane->focusTarget) return;
  if (TBrowserPane_IsActive(pane)) {
    TBrowserWindow_SetFocusX(pane->window, pane, chosen, 0, 0, 0);
    return;
  }
  const TElement former = pane->focusTarget;
  pane->focusTarget = chosen->element;
  if (former != 0 && former != chosen->element) {
    pane->previousFocusTarget = former;
    if (pane->pendingFocusTarget == former) pane->pendingFocusTarget = 0;
  }
}
