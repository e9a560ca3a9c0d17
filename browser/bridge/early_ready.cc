// The early page-ready of simple view: a long page is ready as soon as everything on its first
// screen is there, before the rest of it has loaded.
#include "browser/bridge/bridge_state.h"
#include "browser/bridge/focus.h"
#include "browser/bridge/page_ready.h"
#include "browser/bridge/painting.h"
#include "browser/bridge/view_modes.h"
#include "platform/netfront/include/port/nf_viewport.h"

namespace {

enum class Verdict { kPass, kWait };

// An image is ready when every row of it is decoded.
Verdict ImageVerdict(TWWWImage* image) {
  if (image == nullptr) return Verdict::kWait;
  const TPixelMap* map = TWWWImage_LockPixelMap(image);
  const bool whole = map != nullptr && map->decodedRows >= map->height;
  TWWWImage_UnlockPixelMap(image);
  return whole ? Verdict::kPass : Verdict::kWait;
}

// The rectangle of the element an item shows, in document coordinates; empty when it has none.
TRect ElementRect(const TBrowserPane* pane, TElement element) {
  TRect rect{};
  switch (TPageEditor_ElementBindType(pane->editor, element)) {
    case TELEMENT_BIND_BOX:
      TPageEditor_ElementRectForInval(pane->editor, element, &rect);
      break;
    case TELEMENT_BIND_IMAGE:
      TPageDepot_PageImageBoxPix(pane->depot, element, &rect);
      break;
    default:
      return TRect{};
  }
  TPageEditor_TransCoordToDoc(pane->editor, &rect);
  return rect;
}

Verdict ItemVerdict(const TBrowserPane* pane, const TDisplayItem& item) {
  if (item.flags & TDISPLAYITEM_FLAG_PENDING) return Verdict::kWait;
  if (item.image != nullptr) return ImageVerdict(item.image);
  if (TPageEditor_ElementFlags(pane->editor, item.element) & TELEMENT_FLAGS_READY_MASK) {
    return Verdict::kPass;
  }
  return ImageVerdict(TPageEditor_ElementImage(pane->editor, item.element));
}

bool FirstScreenReady(const TBrowserPane* pane) {
  const TRect* viewport = NF_ViewPort();
  const TRect screen{viewport->x + pane->scrollX, viewport->y + pane->scrollY, viewport->width,
                     viewport->height};
  for (int32_t i = 0; i < pane->displayItemCount; ++i) {
    const TDisplayItem& item = pane->displayItems[i];
    if (item.kind != TDISPLAYITEM_CONTENT) continue;
    if (!item.isRoot) {
      const TRect rect = ElementRect(pane, item.element);
      if (TRect_IsEmpty(&rect) || !TRect_Intersects(&rect, &screen)) continue;
    }
    if (ItemVerdict(pane, item) == Verdict::kWait) return false;
  }
  return true;
}

}  // namespace

namespace nfbridge {

void CheckEarlyPageReady() {
  if (!gOptEarlyReady || gReadySent || gCurrentViewMode != NF_VIEW_MODE_SIMPLE) return;
  const TBrowserPane* pane = ActivePane();
  if (pane == nullptr) return;
  const TRect* viewport = NF_ViewPort();
  if (pane->contentHeight <= viewport->height - viewport->y) return;  // not a long page
  if (FirstScreenReady(pane)) NF_SendPageReady();
}

}  // namespace nfbridge
