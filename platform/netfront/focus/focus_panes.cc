// Panes as the focus sees them: which are live and whose, the window's active pane, the page a
// pane shows and its layout, and what part of it shows.
#include <algorithm>

#include "platform/netfront/app/pane.h"
#include "platform/netfront/app/records.h"
#include "platform/netfront/app/window.h"
#include "platform/netfront/focus/focus_internal.h"
#include "platform/netfront/page/page_impl.h"

namespace nfkit::focus {
namespace {

// Visits each frame's pane record before descending into that frame's current page, so the walk is
// depth first and in frame order. It stops with true as soon as `visit` does. Null frame entries
// are skipped, and a null page yields false.
bool VisitFrames(app::LoadedPage* page, const std::function<bool(TBrowserPane*)>& visit) {
  if (page == nullptr) return false;
  for (const auto& child : page->frames) {
    if (!child) continue;
    if (visit(&child->record)) return true;
    // A frame without a pane object still had its record visited above; it just has no page to
    // descend into.
    if (child->pane && VisitFrames(child->pane->current.get(), visit)) return true;
  }
  return false;
}

}  // namespace

bool ForEachPane(app::Window* window, const std::function<bool(TBrowserPane*)>& visit) {
  if (window == nullptr) return false;
  if (visit(&window->paneRecord)) return true;
  return window->pane && VisitFrames(window->pane->current.get(), visit);
}

// Walks every library of the running kit and every window of each. Only panes reachable through
// each pane's current page are found, so the pane of a page no longer shown yields null.
app::Window* WindowOfPane(TBrowserPane* pane) {
  TNetFrontImpl* kit = app::RunningKit();
  if (kit == nullptr || pane == nullptr) return nullptr;
  for (TBrowserLib* lib = kit->record->libraries; lib != nullptr; lib = lib->next) {
    TBrowserLibImpl* impl = app::LibImpl(lib);
    if (impl == nullptr) continue;
    for (const auto& window : impl->windows) {
      // The root pane first: the common case costs no walk.
      if (&window->paneRecord == pane) return window.get();
      if (ForEachPane(window.get(), [pane](TBrowserPane* p) { return p == pane; })) {
        return window.get();
      }
    }
  }
  return nullptr;
}

// A remembered focus pane that is no longer among the window's panes is forgotten here, so later
// calls do not search for it again. The root pane is the fallback.
TBrowserPane* ActivePane(app::Window* window) {
  if (window == nullptr) return nullptr;
  TBrowserPane* wanted = window->focusPane;
  if (wanted != nullptr && wanted != &window->paneRecord &&
      ForEachPane(window, [wanted](TBrowserPane* p) { return p == wanted; })) {
    return wanted;
  }
  // Also reached when focusPane was the root record itself. The result is the same either way.
  window->focusPane = nullptr;
  return &window->paneRecord;
}

page::Page* PageOf(TBrowserPane* pane) {
  return pane == nullptr ? nullptr : page::LivePageOf(pane->depot);
}

// The scroll offset is the view's origin in content. For example, scrollX 40, scrollY 300 and a
// 320x240 view give (40, 300, 320, 240).
TRect VisibleContent(const TBrowserPane* pane) {
  return TRect{pane->scrollX, pane->scrollY, pane->visibleWidth, pane->visibleHeight};
}

void InvalidateContent(TBrowserPane* pane, const TRect& area) {
  TBrowserPaneImpl* impl = pane->impl;
  if (impl == nullptr || TRect_IsEmpty(&area)) return;
  // A frame's pane is drawn by its owner page, so the area moves into the owner's content. For
  // example, a frame at y 50 scrolled by 100 turns area y 120 into 50 + 120 - 100 = 70.
  if (impl->frameChild != nullptr) {
    // The page the frame is part of paints it.
    const TRect onOwner{impl->frameChild->rect.x + area.x - pane->scrollX,
                        impl->frameChild->rect.y + area.y - pane->scrollY, area.width,
                        area.height};
    impl->frameChild->owner->InvalidateDocument(onOwner);
    return;
  }
  // Converts to the pane's own coordinates and clips to the view. An area wholly out of sight, or
  // a window without a component, invalidates nothing.
  TRect onPane{area.x - pane->scrollX, area.y - pane->scrollY, area.width, area.height};
  const TRect visible{0, 0, pane->visibleWidth, pane->visibleHeight};
  onPane = TRect_Intersect(&onPane, &visible);
  if (!TRect_IsEmpty(&onPane) && impl->window->compo) impl->window->compo->Invalidate(onPane);
}

}  // namespace nfkit::focus

using nfkit::focus::PageOf;
using nfkit::focus::WindowOfPane;

namespace {

// The layout record of a page is its depot under another name.
TPageDepot* DepotOf(TPageLayout* layout) { return reinterpret_cast<TPageDepot*>(layout); }

// The live pane that shows the page of `layout`, or null.
TBrowserPane* PaneOfLayout(TPageLayout* layout) { return TPageDepot_Pane(DepotOf(layout)); }

}  // namespace

extern "C" {

TBrowserPane* TBrowserLib_WindowActiveBrowserPane(TBrowserLib* lib, TBrowserWindow window) {
  return nfkit::focus::ActivePane(nfkit::app::FindWindow(lib, window));
}

// Without a live page there is no walk. Otherwise the first pane showing the depot is returned,
// taken in library order, then window order, then depth first; the outer loop's check stops at the
// first library with a match.
TBrowserPane* TPageDepot_Pane(TPageDepot* depot) {
  if (nfkit::page::LivePageOf(depot) == nullptr) return nullptr;
  TNetFrontImpl* kit = nfkit::app::RunningKit();
  if (kit == nullptr) return nullptr;
  TBrowserPane* found = nullptr;
  for (TBrowserLib* lib = kit->record->libraries; lib != nullptr && found == nullptr;
       lib = lib->next) {
    TBrowserLibImpl* impl = nfkit::app::LibImpl(lib);
    if (impl == nullptr) continue;
    for (const auto& window : impl->windows) {
      if (nfkit::focus::ForEachPane(window.get(), [&](TBrowserPane* pane) {
            if (pane->depot != depot) return false;
            found = pane;
            return true;
          })) {
        break;
      }
    }
  }
  return found;
}

int32_t TBrowserPane_IsActive(TBrowserPane* pane) {
  nfkit::app::Window* window = WindowOfPane(pane);
  return window != nullptr && nfkit::focus::ActivePane(window) == pane ? 1 : 0;
}

// The rectangle is relative to the pane, at origin 0. A pane of no live window gets an empty
// rectangle.
void TBrowserPane_ContentRect(TBrowserPane* pane, TRect* out) {
  if (out == nullptr) return;
  *out = WindowOfPane(pane) != nullptr ? TRect{0, 0, pane->visibleWidth, pane->visibleHeight}
                                       : TRect{0, 0, 0, 0};
}

// The layout handle is the depot pointer itself, given out only while its page is live.
TPageLayout* TPageDepot_PageLayout(TPageDepot* depot) {
  return nfkit::page::LivePageOf(depot) != nullptr ? reinterpret_cast<TPageLayout*>(depot)
                                                   : nullptr;
}

int32_t TPageLayout_Width(TPageLayout* layout) {
  nfkit::page::Page* page = nfkit::page::LivePageOf(DepotOf(layout));
  return page != nullptr ? page->ContentWidth() : 0;
}

int32_t TPageLayout_Height(TPageLayout* layout) {
  nfkit::page::Page* page = nfkit::page::LivePageOf(DepotOf(layout));
  return page != nullptr ? page->ContentHeight() : 0;
}

// Adds the pane's scroll to a view position, widened to 64 bits and clamped. For example, x 10
// with scrollX INT32_MAX gives INT32_MAX instead of wrapping. Without a pane, the position passes
// through unchanged.
void TPageLayout_CalcScrolledPosition(TPageLayout* layout, int32_t x, int32_t y, int32_t* outX,
                                      int32_t* outY) {
  const TBrowserPane* pane = PaneOfLayout(layout);
  const int64_t sx = pane != nullptr ? pane->scrollX : 0;
  const int64_t sy = pane != nullptr ? pane->scrollY : 0;
  if (outX != nullptr) *outX = static_cast<int32_t>(std::clamp<int64_t>(x + sx, INT32_MIN, INT32_MAX));
  if (outY != nullptr) *outY = static_cast<int32_t>(std::clamp<int64_t>(y + sy, INT32_MIN, INT32_MAX));
}

// The view shifted by (x, y) is placed in content coordinates. A rectangle that merely touches it
// counts as viewable; it need not show whole.
int32_t TPageEditor_RectIsViewable(TPageLayout* layout, const TRect* rect, int32_t x, int32_t y) {
  const TBrowserPane* pane = PaneOfLayout(layout);
  if (pane == nullptr || rect == nullptr) return 0;
  int32_t left = 0, top = 0;
  TPageLayout_CalcScrolledPosition(layout, x, y, &left, &top);
  const TRect shown{left, top, pane->visibleWidth, pane->visibleHeight};
  return TRect_Intersects(rect, &shown) ? 1 : 0;
}

}  // extern "C"
