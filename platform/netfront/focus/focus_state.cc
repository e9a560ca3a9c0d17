// The focus of a window: which target of which pane has it, what the application reads of it,
// and setting it (keyboard focus, repaint, scrolling, the library's focus-move procedure).
#include <algorithm>

#include "platform/netfront/app/pane.h"
#include "platform/netfront/app/records.h"
#include "platform/netfront/app/window.h"
#include "platform/netfront/focus/focus_internal.h"
#include "platform/netfront/page/page_impl.h"
#include "platform/netfront/widgets/select.h"
#include "platform/netfront/widgets/text_box.h"

namespace nfkit::focus {
namespace {

// The control that takes the keyboard focus with the target, or null (links, areas, frames).
TWnd* ControlOf(TBrowserPane* pane, const page::Target* target) {
  // Only a target flagged as a control has a window of its own. The editor is asked for the window
  // that stands for the target's element, so links, areas and frames give null here before the
  // editor is reached.
  if (target == nullptr || (target->flags & TTARGET_FLAG_CONTROL) == 0) return nullptr;
  return TPageEditor_ElementAWSControl(pane->editor, target->element, nullptr);
}

// Scrolls the pane as little as shows `rect` with `roomX` and `roomY` around it; a rectangle
// larger than the view shows its top left corner.
void ScrollToShow(TBrowserPane* pane, const TRect& rect, int32_t roomX, int32_t roomY) {
  // On one axis the wanted span runs from start - room to start + size + room. A span wider than
  // the view, or one starting before the shown part, puts its low end at the view's edge. One
  // ending past the shown part puts its high end at the far edge. Otherwise the position stays.
  // Example: start 500, size 20, room 10, shown 0, view 400 gives low 490 and high 530; 530 > 400,
  // so the result is 130.
  auto axis = [](int64_t start, int64_t size, int64_t room, int64_t shown, int64_t view) {
    const int64_t low = start - room;
    const int64_t high = start + size + room;
    if (high - low > view || low < shown) return low;
    if (high > shown + view) return high - view;
    return shown;
  };
  // A negative room counts as none. The sums are done in 64 bits so that start + size + room
  // cannot overflow.
  const int64_t x = axis(rect.x, rect.width, std::max(roomX, 0), pane->scrollX, pane->visibleWidth);
  const int64_t y =
      axis(rect.y, rect.height, std::max(roomY, 0), pane->scrollY, pane->visibleHeight);
  // No scroll call is made when neither axis moves, so a target already in view leaves the pane as
  // it is.
  if (x == pane->scrollX && y == pane->scrollY) return;
  // The 64-bit result is clamped back into the int32 range that the scroll call takes.
  pane->impl->UserScrollTo(static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)),
                           static_cast<int32_t>(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX)));
}

}  // namespace

// A target can take the focus only when it is an element, has at least one bit of the focusable
// mask, and does not carry the excluded flag.
bool Focusable(const TEventTarget& target) {
  return target.kind == TEVENTTARGET_KIND_ELEMENT &&
         (target.flags & TTARGET_FOCUSABLE_MASK) != 0 &&
         (target.flags & TTARGET_FLAG_EXCLUDED) == 0;
}

void FillInfo(TBrowserPane* pane, const page::Target* target, TFocusMoveInfo* info) {
  *info = TFocusMoveInfo{};
  info->pane = pane;
  if (target == nullptr) return;
  // The record the application reads is the page's own, good within the call.
  info->target = const_cast<page::Target*>(target);
  info->rect = page::WholeRect(*target);
  info->candidate = target->element;
}

// The pane stores only an element, which is looked up in its page on each call. The result is null
// when there is no page, no focus, or the element no longer has a target.
const page::Target* FocusedTarget(TBrowserPane* pane) {
  page::Page* page = PageOf(pane);
  if (page == nullptr || pane->focusTarget == 0) return nullptr;
  return page->impl().FindTarget(pane->focusTarget);
}

// Compares the handler's address with the six entries of each running library. On a match, `out`
// gets that library and the vertical handler of the same slot. It returns false, leaving `out`
// untouched, when there is no kit, the handler is null or nothing matches.
bool OwnerOf(const TFocusHandler* handler, HandlerOwner* out) {
  TNetFrontImpl* kit = app::RunningKit();
  if (kit == nullptr || handler == nullptr) return false;
  for (TBrowserLib* lib = kit->record->libraries; lib != nullptr; lib = lib->next) {
    TBrowserLibImpl* impl = app::LibImpl(lib);
    if (impl == nullptr) continue;
    for (int32_t i = 0; i < 6; ++i) {
      if (&impl->focusHandlers[i] == handler) {
        *out = HandlerOwner{lib, impl->focusHandlerImpls[i].vertical};
        return true;
      }
    }
  }
  return false;
}

void RecordFocus(TBrowserPane* pane, TElement next) {
  const TElement former = pane->focusTarget;
  // Setting the same element again changes nothing, not even the previous or pending element.
  if (former == next) return;
  // Only a real element becomes the previous one, so clearing the focus keeps the last element
  // that had it.
  if (former != 0) pane->previousFocusTarget = former;
  // A pending focus on the element being left is dropped along with it.
  if (pane->pendingFocusTarget == former) pane->pendingFocusTarget = 0;
  pane->focusTarget = next;
}

// The order matters. The focus first leaves another pane, then is recorded here. Next, old and new
// places are repainted and the keyboard focus follows. An optional scroll comes after that, and
// last the focus-move procedure runs, so that it reads the new focus.
void SetFocus(app::Window* window, TBrowserPane* pane, const page::Target* target, bool scroll) {
  TBrowserLib* lib = window->lib;
  TBrowserPane* active = ActivePane(window);
  if (active != pane) {
    // The focus leaves the pane that had it.
    if (const page::Target* left = FocusedTarget(active)) {
      InvalidateContent(active, page::WholeRect(*left));
    }
    if (active->focusTarget != 0) active->previousFocusTarget = active->focusTarget;
    active->focusTarget = 0;
    // The window's own pane record is stored as null rather than by its address.
    window->focusPane = pane == &window->paneRecord ? nullptr : pane;
  }
  // Read before RecordFocus, since afterwards it would give the new target and the old place would
  // not be repainted.
  const page::Target* before = FocusedTarget(pane);
  RecordFocus(pane, target != nullptr ? target->element : 0);
  if (before != nullptr) InvalidateContent(pane, page::WholeRect(*before));
  if (target != nullptr) InvalidateContent(pane, page::WholeRect(*target));
  if (TBrowserLibImpl* impl = app::LibImpl(lib)) {
    TWnd* control = ControlOf(pane, target);
    // The control the focus leaves lets the keys go: a drop-down closes its open list, a text box
    // ends its editing. Nothing else would tell them.
    TWnd* left = impl->app->focusedWindow;
    // When the focus stays on the same control, that control is left open or editing.
    if (left != control) {
      if (widgets::Select* choice = widgets::As<widgets::Select>(left)) {
        if (choice->open()) choice->SetOpen(false);
      } else if (widgets::TextBox* box = widgets::As<widgets::TextBox>(left)) {
        if (box->editing()) box->SetEditing(false);
      }
    }
    // Null for a link, area or cleared focus, so the application then has no keyboard focus.
    impl->app->focusedWindow = control;
  }

  // The scroll follows the first standard handler's settings. It happens only when the caller
  // asks, a target is given, and that handler exists with adjustScroll set.
  const TFocusHandler* handler = lib->smartFocusHandlers[0].standard;
  if (scroll && target != nullptr && handler != nullptr && handler->adjustScroll != 0) {
    ScrollToShow(pane, page::WholeRect(*target), handler->adjustX, handler->adjustY);
  }
  TBrowserLibImpl* impl = app::LibImpl(lib);
  // Runs also when the focus is cleared, with a null target.
  if (impl != nullptr && impl->focusMoveProc != nullptr) impl->focusMoveProc(lib, window->id);
}

// Brings the window's focus in line with its page. A recorded element that no longer resolves is
// cleared and kept as the previous one, and the keyboard focus goes to the current target's
// control or to null.
void SyncWindowFocus(app::Window* window) {
  TBrowserLibImpl* impl = app::LibImpl(window->lib);
  TBrowserPane* active = ActivePane(window);
  const page::Target* target = FocusedTarget(active);
  if (target == nullptr && active->focusTarget != 0) {
    active->previousFocusTarget = active->focusTarget;
    active->focusTarget = 0;
  }
  if (impl != nullptr) impl->app->focusedWindow = ControlOf(active, target);
}

}  // namespace nfkit::focus

using nfkit::app::FindWindow;
using nfkit::app::LibOf;
using nfkit::app::Window;

extern "C" {

// Returns 0 for a null info or an unknown window, with any given info zeroed, and 1 otherwise. The
// last two arguments are ignored.
int32_t TBrowser_FocusMoveInfo(TBrowser* browser, TBrowserWindow window, TFocusMoveInfo* info,
                               int32_t, int32_t) {
  if (info == nullptr) return 0;
  *info = TFocusMoveInfo{};
  Window* w = FindWindow(LibOf(browser), window);
  if (w == nullptr) return 0;
  TBrowserPane* pane = nfkit::focus::ActivePane(w);
  nfkit::focus::FillInfo(pane, nfkit::focus::FocusedTarget(pane), info);
  // The element the window records stays the candidate while no target stands for it.
  info->candidate = pane->focusTarget;
  return 1;
}

// Returns 1 only when the pane belongs to a window and the target is one its page knows.
int32_t TBrowser_FocusMoveInfoByTarget(TBrowser*, TBrowserPane* pane, const TEventTarget* target,
                                       TFocusMoveInfo* info) {
  if (info == nullptr) return 0;
  *info = TFocusMoveInfo{};
  if (nfkit::focus::WindowOfPane(pane) == nullptr) return 0;
  const nfkit::page::Target* known = nfkit::page::KnownTarget(nfkit::focus::PageOf(pane), target);
  if (known == nullptr) return 0;
  nfkit::focus::FillInfo(pane, known, info);
  return 1;
}

int32_t TBrowser_SetFocus(TBrowser* browser, TBrowserWindow window, TElement element, int32_t,
                          int32_t, int32_t) {
  Window* w = FindWindow(LibOf(browser), window);
  if (w == nullptr) return NF_E_NOTFOUND;
  TBrowserPane* pane = nfkit::focus::ActivePane(w);
  nfkit::page::Page* page = nfkit::focus::PageOf(pane);
  const nfkit::page::Target* target = page != nullptr ? page->impl().FindTarget(element) : nullptr;
  // An element with no target in the active pane's page, or one that cannot take the focus, gives
  // NF_E_NOTFOUND and leaves the focus as it is.
  if (target == nullptr || !nfkit::focus::Focusable(*target)) return NF_E_NOTFOUND;
  nfkit::focus::SetFocus(w, pane, target);
  return NF_OK;
}

int32_t TBrowserWindow_SetFocusX(TBrowserWindow window, TBrowserPane* pane,
                                 const TEventTarget* target, int32_t, int32_t, int32_t) {
  Window* w = nfkit::app::WindowById(window);
  if (w == nullptr || pane == nullptr ||
      !nfkit::focus::ForEachPane(w, [pane](TBrowserPane* p) { return p == pane; })) {
    return NF_E_NOTFOUND;
  }
  const nfkit::page::Target* known = nullptr;
  // A null target clears the focus. Unlike TBrowser_SetFocus, a known target is not checked with
  // Focusable.
  if (target != nullptr) {
    known = nfkit::page::KnownTarget(nfkit::focus::PageOf(pane), target);
    if (known == nullptr) return NF_E_NOTFOUND;
  }
  nfkit::focus::SetFocus(w, pane, known);
  return NF_OK;
}

TFocusHandler* TBrowserLib_WindowFocusHandler(TBrowserLib* lib, TBrowserWindow window) {
  // Every known window of the library gets the same handler, its first standard one.
  return FindWindow(lib, window) != nullptr ? lib->smartFocusHandlers[0].standard : nullptr;
}

}  // extern "C"
