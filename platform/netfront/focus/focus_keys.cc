// The library's own key procedures: the arrows move the focus (or scroll a line when nothing
// lies that way), the page keys scroll a screen, Enter acts on the focused target.
#include <algorithm>

#include "platform/netfront/base/clamp.h"
#include "platform/netfront/app/records.h"
#include "platform/netfront/app/window.h"
#include "platform/netfront/focus/focus_internal.h"
#include "platform/netfront/include/app/nf_widgets.h"
#include "platform/netfront/page/page_impl.h"

namespace nfkit::focus {
namespace {

// The window's value of a scroll property (12 to 15), else the library's, else 0.
int32_t ScrollProperty(TBrowserLib* lib, app::Window* window, int32_t property) {
  const size_t index = static_cast<size_t>(property - TBROWSERLIB_PROP_PAGE_SCROLL_X);
  if (window->properties[index] > 0) return window->properties[index];
  TBrowserLibImpl* impl = app::LibImpl(lib);
  return impl != nullptr && impl->scrollProperties[index] > 0 ? impl->scrollProperties[index] : 0;
}

int32_t DirectionOf(int32_t code) {
  switch (code) {
    case TKEY_UP: return TFOCUS_DIRECTION_UP;
    case TKEY_DOWN: return TFOCUS_DIRECTION_DOWN;
    case TKEY_LEFT: return TFOCUS_DIRECTION_LEFT;
    case TKEY_RIGHT: return TFOCUS_DIRECTION_RIGHT;
    default: return -1;
  }
}

// Scrolls the pane by (dx, dy): true when it moved.
bool ScrollBy(TBrowserLib* lib, TBrowserPane* pane, int32_t dx, int32_t dy) {
  const int32_t x = pane->scrollX, y = pane->scrollY;
  TBrowserLib_PaneScrollBy(lib, pane, dx, dy);
  return pane->scrollX != x || pane->scrollY != y;
}

// The area a move may reach: what shows, and a line beyond it in the direction of the move.
TRect Reach(const TBrowserPane* pane, int32_t direction, int32_t line) {
  const TRect shown = VisibleContent(pane);
  int64_t x = shown.x, y = shown.y, width = shown.width, height = shown.height;
  switch (direction) {
    case TFOCUS_DIRECTION_UP: y -= line; [[fallthrough]];
    case TFOCUS_DIRECTION_DOWN: height += line; break;
    case TFOCUS_DIRECTION_LEFT: x -= line; [[fallthrough]];
    default: width += line; break;
  }
  return TRect{Clamp32(x), Clamp32(y), Clamp32(width), Clamp32(height)};
}

// The next focus that way along the direction chains, within `reach`; null when none.
const page::Target* ChainNeighbor(TBrowserPane* pane, const page::Target* current,
                                  int32_t direction, const TRect& reach) {
  const TRect visible = VisibleContent(pane);
  int32_t viewable = 0;
  TRect shown{};
  const TEventTarget* next = TPageDepot_FindNeighborEventTargetX(
      pane->depot, current, direction, 0, 0, &visible, &viewable, &shown);
  if (next == nullptr || !TRect_Intersects(&shown, &reach)) return nullptr;
  return page::KnownTarget(PageOf(pane), next);
}

// An arrow key: the focus moves one step that way, or the page scrolls a line.
bool Arrow(TBrowserLib* lib, app::Window* window, TBrowserPane* pane, int32_t direction) {
  const bool vertical = direction == TFOCUS_DIRECTION_UP || direction == TFOCUS_DIRECTION_DOWN;
  const int32_t line = LineStep(lib, window, pane, vertical);
  const TRect visible = VisibleContent(pane);
  const TRect reach = Reach(pane, direction, line);
  const page::Target* current = FocusedTarget(pane);
  if (current != nullptr) {
    // A focus scrolled out of sight is left behind: the move starts from the edge.
    const TRect whole = page::WholeRect(*current);
    if (!TRect_Intersects(&whole, &visible)) current = nullptr;
  }
  const page::Target* next = nullptr;
  if (TBrowserLib_IsSmartFocusHandlerEnabled(lib)) {
    TFocusHandler* handler = TBrowserLib_WindowFocusHandler(lib, window->id);
    if (current != nullptr) {
      TFocusMoveInfo from;
      FillInfo(pane, current, &from);
      next = SmartNeighbor(handler, pane, from, direction, reach);
    } else {
      next = EdgeTarget(pane, direction, visible);
    }
  } else if (pane->depot != nullptr) {
    next = ChainNeighbor(pane, current, direction, reach);
  }
  if (next != nullptr) {
    SetFocus(window, pane, next);
    return true;
  }
  const int32_t sign = direction == TFOCUS_DIRECTION_UP || direction == TFOCUS_DIRECTION_LEFT ? -1 : 1;
  return vertical ? ScrollBy(lib, pane, 0, sign * line) : ScrollBy(lib, pane, sign * line, 0);
}

// A page key: the view moves a screen; while the window's handler moves by pages, the focus goes
// to the first target showing, where it stands (the view is not moved back to show it whole).
// At the end of the page nothing moves, the focus neither: the key is not used.
bool PageKey(TBrowserLib* lib, app::Window* window, TBrowserPane* pane, int32_t sign) {
  if (!ScrollBy(lib, pane, 0, sign * PageStep(lib, window, pane))) return false;
  const TFocusHandler* handler = TBrowserLib_WindowFocusHandler(lib, window->id);
  if (handler == nullptr || handler->movementKind != TFOCUS_MOVEMENT_PAGE) return true;
  const page::Target* first = FirstShowing(pane, VisibleContent(pane));
  if (first != nullptr && first->element != pane->focusTarget) SetFocus(window, pane, first, false);
  return true;
}

// Enter on the focused target: what a click or the control's own key would do.
bool Activate(TBrowserLib* lib, app::Window* window, TBrowserPane* pane, int32_t modifiers) {
  const page::Target* target = FocusedTarget(pane);
  if (target == nullptr || !Focusable(*target)) return false;
  TWnd* control = (target->flags & TTARGET_FLAG_CONTROL) != 0
                      ? TPageEditor_ElementAWSControl(pane->editor, target->element, nullptr)
                      : nullptr;
  const TWaveClass* kind = TWnd_Class(control);
  if (kind == nullptr) {
    // A link, an area, an image button: clicked.
    return TPageEditor_FireEventAtElement(pane->editor, target->element, TPAGEEVENT_CLICK) != 0;
  }
  if (kind == TWave_ButtonCompo_ClassHandle()) {
    if (TButtonCompo_Kind(control) == TBUTTONCOMPO_PUSH) {
      return TBrowser_PageInputNotifyClickWithParam(TBrowserLib_Browser(lib), pane->depot,
                                                    target->element, 0, 0, 0, 0, 0, 0) != 0;
    }
    return TPageEditor_FireEventAtElement(pane->editor, target->element, TPAGEEVENT_CLICK) != 0;
  }
  if (kind == TWave_TextBoxCompo_ClassHandle()) return TTextBoxCompo_EnterEdit(control, 1, 0) == NF_OK;
  if (kind == TWave_ListCompo_ClassHandle()) {
    TListCompo_SetSelecting(control, 1);
    return TListCompo_IsSelecting(control) != 0;
  }
  if (kind == TWave_ChoiceCompo_ClassHandle()) {
    return TBrowser_WindowNotifyKeyPressWithParam(TBrowserLib_Browser(lib), window->id, TKEY_ENTER,
                                                  10, modifiers, 0) != 0;
  }
  return false;
}

}  // namespace

int32_t LineStep(TBrowserLib* lib, app::Window* window, const TBrowserPane* pane, bool vertical) {
  const int32_t set = ScrollProperty(
      lib, window, vertical ? TBROWSERLIB_PROP_LINE_SCROLL_Y : TBROWSERLIB_PROP_LINE_SCROLL_X);
  if (set > 0) return set;
  // A line of text or so: a tenth of the view.
  return std::max((vertical ? pane->visibleHeight : pane->visibleWidth) / 10, 16);
}

int32_t PageStep(TBrowserLib* lib, app::Window* window, const TBrowserPane* pane) {
  const int32_t set = ScrollProperty(lib, window, TBROWSERLIB_PROP_PAGE_SCROLL_Y);
  return set > 0 ? set : std::max(pane->visibleHeight, 1);
}

}  // namespace nfkit::focus

namespace {

// The window of the library that shows `pane`, or null.
nfkit::app::Window* WindowFor(TBrowserLib* lib, TBrowserPane* pane) {
  nfkit::app::Window* window = nfkit::focus::WindowOfPane(pane);
  return window != nullptr && window->lib == lib ? window : nullptr;
}

}  // namespace

extern "C" {

int32_t TBrowserLib_DefaultKeyPress(TBrowserLib* lib, TBrowserPane* pane, int32_t code, int32_t,
                                    int32_t) {
  nfkit::app::Window* window = WindowFor(lib, pane);
  if (window == nullptr) return 0;
  switch (code) {
    case TKEY_UP:
    case TKEY_DOWN:
    case TKEY_LEFT:
    case TKEY_RIGHT:
      return nfkit::focus::Arrow(lib, window, pane, nfkit::focus::DirectionOf(code)) ? 1 : 0;
    case TKEY_PAGE_UP:
      return nfkit::focus::PageKey(lib, window, pane, -1) ? 1 : 0;
    case TKEY_PAGE_DOWN:
      return nfkit::focus::PageKey(lib, window, pane, 1) ? 1 : 0;
    default:
      return 0;
  }
}

int32_t TBrowserLib_DefaultKeyRelease(TBrowserLib*, TBrowserPane*, int32_t, int32_t, int32_t) {
  return 0;
}

int32_t TBrowserLib_DefaultKeyChar(TBrowserLib* lib, TBrowserPane* pane, int32_t code,
                                   int32_t character, int32_t modifiers) {
  nfkit::app::Window* window = WindowFor(lib, pane);
  // Enter comes as its key, or typed: a line feed or carriage return as a character.
  const bool enter = code == TKEY_ENTER ||
                     (code == TKEY_CHARACTER && (character == '\n' || character == '\r'));
  if (window == nullptr || !enter) return 0;
  return nfkit::focus::Activate(lib, window, pane, modifiers) ? 1 : 0;
}

}  // extern "C"
