// What the region and active-item walks share about the targets of a page: where a target lies,
// whether it is shown at all, and what a form control offers.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/app/nf_browser.h"
#include "platform/netfront/include/app/nf_page.h"
#include "platform/netfront/include/app/nf_widgets.h"

#ifdef __cplusplus
extern "C" {
#endif

// 1 and the rectangle (document coordinates) of the first block, replaced, or table-row box with
// an area, from the element's box outwards; 0 when there is none.
int32_t NF_ElementDocRect(TBrowserPane* pane, TElement element, TRect* out);
// 1 when an ancestor box of the element that clips what overflows it lies wholly apart from
// `rect` (document coordinates), so that the element cannot be seen; else 0.
int32_t NF_IsElementClippedOut(TBrowserPane* pane, TElement element, const TRect* rect);
// 1 when the select has an option that is not disabled, also inside an option group.
int32_t NF_SelectHasEnabledOption(TPageDepot* depot, TFormNode select);

#ifdef __cplusplus
}  // extern "C"

namespace nfbridge {

// Frames inside frames are followed this deep at most.
constexpr int kMaxFrameDepth = 8;
// What the walks look at: focusable targets, and frames (whose targets are walked in their
// place; the kit marks a frame with its frame flag alone).
constexpr int32_t kWalkedTargetFlags = TTARGET_FOCUSABLE_MASK | TTARGET_FLAG_FRAME;

// A pane as the walks see it: its targets move by dx, dy into the root page's document
// coordinates (a frame's position less its own scroll position), and only what meets `clip`
// (root document coordinates: the region, and the frames around the pane) counts.
struct PaneView {
  TBrowserPane* pane;
  int32_t dx;
  int32_t dy;
  TRect clip;
};
// The view of the root pane for a region in screen coordinates.
PaneView RootView(TBrowserPane* pane, const TRect& region);
// The view of the frame an element of `outer` stands for, whose rectangle in the root page is
// `frame`; false when the frame has no pane.
bool FrameView(const PaneView& outer, TElement element, const TRect& frame, PaneView* inner);

// Where a target of the view's pane lies: `own`, its rectangle in its page (its element's box
// when the target has no area at all), and `moved`, the same in the root page. False when it
// lacks a width or a height.
bool TargetRect(const PaneView& view, TElement element, const TRect& rect, TRect* own,
                TRect* moved);
// The target can be seen within the view: it meets the clip rectangle, has a box, no clipping
// ancestor hides it, and it is not a hidden element keeping its place.
bool IsShown(const PaneView& view, TElement element, const TRect& own, const TRect& moved);
// A rectangle of the root page as screen coordinates.
TRect ToScreen(const TBrowserPane* root, const TRect& rect);
// Case-blind comparison of two control names; an empty name matches nothing.
bool SameControlName(const char* a, const char* b);

}  // namespace nfbridge
#endif
