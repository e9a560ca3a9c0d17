/*
 * Finds where page elements lie and whether they show, by walking the kit's layout boxes in a
 * pane's editor, and tells whether a select has an enabled option. The nfbridge helpers pass
 * around a PaneView: a pane, the offset that moves that pane's document coordinates into the
 * clip's coordinates, and the clip. RootView builds it for a screen region, and FrameView narrows
 * it for each frame element. TargetRect then gives an element's rectangle in its own and in moved
 * coordinates, IsShown tests it against the clip and any clipping blocks, and ToScreen turns root
 * content coordinates back into screen ones.
 */
#include "browser/bridge/page_targets.h"

#include <strings.h>

#include "platform/netfront/include/port/nf_viewport.h"

namespace {

// How far a walk through boxes goes at most: deeper than any page the kit lays out.
constexpr int kMaxBoxSteps = 10000;

// Zero width or zero height means no area; a negative size still counts as an area.
bool HasArea(const TRect& r) { return r.width != 0 && r.height != 0; }

// Walks `node`'s option children (and those of its option groups): true at the first enabled.
bool AnyEnabledOption(TPageDepot* depot, TFormNode node, int depth) {
  // `depth` limits the search: option groups are entered only at the top level, so a group nested
  // inside a group is not searched.
  TFormNodeInfo info;
  if (TPageDepot_FormNodeInfo(depot, node, &info) == 0) return false;
  for (TFormNode child = info.firstChild; child != 0;) {
    TFormNodeInfo c;
    // An unreadable child ends the walk with no enabled option found among the rest.
    if (TPageDepot_FormNodeInfo(depot, child, &c) == 0) break;
    if (c.kind == TFORMNODE_OPTION && (c.flags & TFORMNODE_FLAG_OPTION_DISABLED) == 0) return true;
    if (c.kind == TFORMNODE_OPTGROUP && depth == 0 && AnyEnabledOption(depot, child, 1)) return true;
    child = c.nextSibling;
  }
  return false;
}

}  // namespace

int32_t NF_ElementDocRect(TBrowserPane* pane, TElement element, TRect* out) {
  if (pane == nullptr || pane->editor == nullptr || out == nullptr) return 0;
  const TLayoutBox* box = TPageEditor_ElementBoxPix(pane->editor, element);
  // Wrapper boxes are entered through their content; any other box that does not qualify climbs to
  // its parent. The first block, replaced or table-row box with an area gives the rectangle, and
  // kMaxBoxSteps bounds the walk.
  for (int steps = 0; box != nullptr && steps < kMaxBoxSteps; ++steps) {
    if (box->kind == TBOX_WRAPPER) {
      box = box->content;
      continue;
    }
    if ((box->kind == TBOX_BLOCK || box->kind == TBOX_REPLACED || box->kind == TBOX_TABLE_ROW) &&
        HasArea(box->rect)) {
      *out = box->rect;
      // Box rectangles are converted to document coordinates before they are handed out.
      TPageEditor_TransCoordToDoc(pane->editor, out);
      return 1;
    }
    box = box->parent;
  }
  return 0;
}

int32_t NF_IsElementClippedOut(TBrowserPane* pane, TElement element, const TRect* rect) {
  if (pane == nullptr || pane->editor == nullptr || rect == nullptr) return 0;
  const TLayoutBox* box = TPageEditor_ElementBoxPix(pane->editor, element);
  if (box == nullptr) return 0;
  int steps = 0;
  // The element's own box is not tested; only ancestors that are clipping blocks count. The first
  // one whose rectangle, in document coordinates, misses `rect` reports the element as clipped
  // out.
  for (box = box->parent; box != nullptr && steps < kMaxBoxSteps; box = box->parent, ++steps) {
    if (box->kind != TBOX_BLOCK || (box->flags & TBOX_FLAG_CLIP) == 0) continue;
    TRect clip = box->rect;
    TPageEditor_TransCoordToDoc(pane->editor, &clip);
    if (!TRect_Intersects(&clip, rect)) return 1;
  }
  return 0;
}

int32_t NF_SelectHasEnabledOption(TPageDepot* depot, TFormNode select) {
  // A null depot reports no enabled option.
  return depot != nullptr && AnyEnabledOption(depot, select, 0) ? 1 : 0;
}

namespace nfbridge {

namespace {

// The pane of the frame an element of `pane` stands for, or null.
TBrowserPane* FramePane(TBrowserPane* pane, TElement frame) {
  // A pane without a depot has no frame panes.
  return pane->depot != nullptr ? TPageDepot_FindPageFrameByElement(pane->depot, frame) : nullptr;
}

}  // namespace

PaneView RootView(TBrowserPane* pane, const TRect& region) {
  const TRect* viewport = NF_ViewPort();
  // Screen to content coordinates. Example: viewport at y 40, pane scrolled to y 300, region at y
  // 100, so content y is 100 - 40 + 300 = 360.
  const TRect content{region.x - viewport->x + pane->scrollX, region.y - viewport->y + pane->scrollY,
                      region.width, region.height};
  return PaneView{pane, 0, 0, content};
}

bool FrameView(const PaneView& outer, TElement element, const TRect& frame, PaneView* inner) {
  // The frame's rectangle is in the outer view's clip coordinates, so the inner clip is the outer
  // clip cut down to the frame.
  TBrowserPane* pane = FramePane(outer.pane, element);
  if (pane == nullptr || pane->editor == nullptr) return false;
  *inner = PaneView{pane, frame.x - pane->scrollX, frame.y - pane->scrollY,
                    TRect_Intersect(&outer.clip, &frame)};
  return true;
}

bool TargetRect(const PaneView& view, TElement element, const TRect& rect, TRect* own,
                TRect* moved) {
  *own = rect;
  // Only a rectangle with both sides zero is replaced by the layout's rectangle. One with just one
  // zero side is kept and then fails HasArea: width 10, height 0 returns false.
  if (rect.width == 0 && rect.height == 0 && NF_ElementDocRect(view.pane, element, own) == 0) {
    return false;
  }
  *moved = TRect{own->x + view.dx, own->y + view.dy, own->width, own->height};
  return HasArea(*own);
}

bool IsShown(const PaneView& view, TElement element, const TRect& own, const TRect& moved) {
  // The moved rectangle is tested against the clip; the own rectangle is used for clipping blocks,
  // which work in the pane's document coordinates.
  if (!TRect_Intersects(&moved, &view.clip)) return false;
  const TLayoutBox* box = TPageEditor_ElementBoxPix(view.pane->editor, element);
  if (box == nullptr || NF_IsElementClippedOut(view.pane, element, &own)) return false;
  // A hidden wrapper box counts as not shown, even when it lies inside the clip.
  return !(box->kind == TBOX_WRAPPER && box->style == TBOX_STYLE_HIDDEN);
}

TRect ToScreen(const TBrowserPane* root, const TRect& rect) {
  const TRect* viewport = NF_ViewPort();
  // The reverse of RootView's step: pane scroll is taken off and the viewport origin added.
  return TRect{rect.x - root->scrollX + viewport->x, rect.y - root->scrollY + viewport->y,
               rect.width, rect.height};
}

bool SameControlName(const char* a, const char* b) {
  // A null or empty name never matches, so two unnamed controls are never the same; the comparison
  // ignores case.
  return a != nullptr && b != nullptr && a[0] != '\0' && strcasecmp(a, b) == 0;
}

}  // namespace nfbridge
