#include "browser/bridge/key_input.h"

#include "browser/bridge/bridge_state.h"
#include "browser/bridge/focus.h"
#include "browser/bridge/focus_common.h"
#include "browser/bridge/message_pump.h"
#include "browser/bridge/painting.h"
#include "platform/netfront/include/port/nf_config.h"
#include "platform/netfront/include/port/nf_viewport.h"

namespace {

bool IsArrow(int32_t code) {
  return code == TKEY_LEFT || code == TKEY_UP || code == TKEY_RIGHT || code == TKEY_DOWN;
}
bool IsPageKey(int32_t code) { return code == TKEY_PAGE_UP || code == TKEY_PAGE_DOWN; }

// The active window's active pane, or null without library, window or pane.
TBrowserPane* ActiveBrowserPane() {
  if (!NF_HasBrowserWindow()) return nullptr;
  return TBrowserLib_WindowActiveBrowserPane(gNFBridge.lib, gNFBridge.window);
}

// Paints what the key changed and draws the focus, then hands Java the area of the control as it
// was before the key (`before`, when one was noted): a list or drop-down that closed drew outside
// its control.
int32_t EndListKey(TBrowserLib* lib, TBrowserWindow window, const TRect* before) {
  TRect viewport{};
  TRect content{};
  NF_GetContentViewPortRect(window, &viewport);
  NF_GetContentRect(window, &content);
  NF_ProgressAndSendDamaged(lib, window, 1);
  if (before != nullptr) NF_SendDirtyRectangle(window, &viewport, &content, before);
  return 1;
}

int32_t ListBoxKey(TBrowserLib* lib, TWnd* list, int32_t code, int32_t character,
                   const TRect* before) {
  if (code == TKEY_LEFT || code == TKEY_RIGHT) {
    NetFront_SendEventToFormElement(list, TKEY_ESCAPE, 0, 0, TWIDGETEVENT_KEY);
    TListCompo_SetSelecting(list, 0);
  } else if (code == TKEY_ENTER || code == TKEY_SELECT) {
    // Outside its selection mode the list only enters it; the browser sees the key as well.
    if (!TListCompo_IsSelecting(list)) {
      TListCompo_SetSelecting(list, 1);
      return 0;
    }
    NetFront_SendEventToFormElement(list, TKEY_ENTER, '\n', 0, TWIDGETEVENT_KEY);
  } else {
    if (!TListCompo_IsSelecting(list)) return 0;
    NetFront_SendEventToFormElement(list, code, character, 0, TWIDGETEVENT_KEY);
  }
  return EndListKey(lib, gNFBridge.window, before);
}

int32_t ChoiceKey(TBrowserLib* lib, TWnd* choice, int32_t code, int32_t character,
                  int32_t modifiers, const TRect* before) {
  // The arrows and page keys move the focus on from a closed drop-down; an open one shows its
  // entries over the page and takes every key until it closes.
  if ((IsArrow(code) || IsPageKey(code)) && !TChoiceCompo_IsOpen(choice)) return 0;
  if (code == TKEY_SELECT) {
    code = TKEY_ENTER;
    character = '\n';
  }
  TBrowser_WindowNotifyKeyPressWithParam(TBrowserLib_Browser(lib), gNFBridge.window, code,
                                         character, modifiers, 0);
  return EndListKey(lib, gNFBridge.window, before);
}

int32_t TextBoxKey(TBrowserLib* lib, TWnd* box, int32_t code, int32_t character,
                   int32_t modifiers) {
  const bool editing = TTextBoxCompo_IsEditing(box) != 0;
  if (IsArrow(code) || IsPageKey(code)) {
    if (!editing) return 0;
    // A key that cannot move the caret any further goes on to move the focus.
    const int32_t caret = TTextBoxCompo_CaretPos(box);
    NetFront_SendEventToFormElement(box, code, character, modifiers, TWIDGETEVENT_KEY);
    NF_ProgressAndSendDamaged(lib, gNFBridge.window, 1);
    // A box the progress took away (its page went) reads -1: the key counts as used.
    return TTextBoxCompo_CaretPos(box) != caret ? 1 : 0;
  }
  if (code == TKEY_SELECT) {
    TTextBoxCompo_EnterEdit(box, editing ? 0 : 1, 0);
  } else {
    if (code == TKEY_BACKSPACE || code == TKEY_DELETE) character = 0;
    if (!editing) TTextBoxCompo_EnterEdit(box, 1, 0);
  }
  NetFront_SendEventToFormElement(box, code, character, modifiers, TWIDGETEVENT_KEY);
  NF_ProgressAndSendDamaged(lib, gNFBridge.window, 1);
  return 1;
}

int32_t ButtonKey(TBrowserLib* lib, TWnd* button, int32_t code, int32_t modifiers) {
  const int32_t kind = TButtonCompo_Kind(button);
  if (kind < 0 || kind > 2 || code != TKEY_SELECT) return 0;
  TBrowser_WindowNotifyKeyPressWithParam(TBrowserLib_Browser(lib), gNFBridge.window, TKEY_ENTER,
                                         '\n', modifiers, 0);
  NF_ProgressAndSendDamaged(lib, gNFBridge.window, 1);
  return 1;
}

}  // namespace

int32_t NF_OnFormElement(int32_t code, int32_t character, int32_t modifiers, int32_t pressed) {
  TBrowserPane* pane = ActiveBrowserPane();
  if (pane == nullptr) return 0;
  if (pressed == 0) return KeyTyped_OnFormElement(gNFBridge.lib, pane, code, character, modifiers);
  if (pressed == 1) return KeyPress_OnFormElement(gNFBridge.lib, pane, code, character, modifiers);
  return 0;
}

int32_t KeyPress_OnFormElement(TBrowserLib* lib, TBrowserPane*, int32_t code, int32_t character,
                               int32_t modifiers) {
  TWnd* control = nfbridge::FocusedControl();
  if (control == nullptr || lib == nullptr) return 0;
  // The focus's area before the key: what a list or drop-down covered may be gone after it.
  TRect before{};
  const bool noted = NF_GetDamagedGraphicsRectangle(lib, gNFBridge.window, &before) != 0;
  const TRect* area = noted ? &before : nullptr;
  const TWaveClass* kind = TWnd_Class(control);
  if (kind == nullptr) return 0;
  if (kind == TWave_ListCompo_ClassHandle()) {
    return ListBoxKey(lib, control, code, character, area);
  }
  if (kind == TWave_ChoiceCompo_ClassHandle()) {
    return ChoiceKey(lib, control, code, character, modifiers, area);
  }
  if (kind == TWave_TextBoxCompo_ClassHandle()) {
    return TextBoxKey(lib, control, code, character, modifiers);
  }
  if (kind == TWave_ButtonCompo_ClassHandle()) return ButtonKey(lib, control, code, modifiers);
  return 0;
}

int32_t KeyTyped_OnFormElement(TBrowserLib*, TBrowserPane*, int32_t, int32_t, int32_t) {
  TWnd* control = nfbridge::FocusedControl();
  const TWaveClass* kind = control != nullptr ? TWnd_Class(control) : nullptr;
  if (kind == nullptr) return 0;
  return kind == TWave_ChoiceCompo_ClassHandle() || kind == TWave_ListCompo_ClassHandle() ? 1 : 0;
}

int32_t NetFront_SendEventToFormElement(TWnd* component, int32_t code, int32_t character,
                                        int32_t, int32_t kind) {
  TWidgetEvent event{};
  event.kind = kind;
  event.source = component;
  event.target = component;
  event.code = code;
  event.character = character;
  TWnd_SendEvent(component, &event);
  return 1;
}

int32_t NF_KeyPressed(int32_t code, int32_t character, int32_t modifiers) {
  TBrowserLib* lib = gNFBridge.lib;
  if (!NF_HasBrowserWindow()) return 0;
  if (ActiveBrowserPane() != nullptr) {
    // A page key moves the view a screen and the focus with it.
    const bool page_key = IsPageKey(code);
    TFocusHandler* handler = page_key ? TBrowserLib_WindowFocusHandler(lib, gNFBridge.window)
                                      : nullptr;
    int32_t saved_kind = 0;
    if (handler != nullptr) {
      saved_kind = handler->movementKind;
      handler->movementKind = TFOCUS_MOVEMENT_PAGE;
    }
    NF_Progress();
    TBrowserPane* pane = ActiveBrowserPane();  // as it is after the kit's progress
    if (pane != nullptr) {
      if (code == TKEY_SELECT) {
        if (lib->keyCharProc != nullptr) lib->keyCharProc(lib, pane, TKEY_ENTER, '\n', modifiers);
      } else if (lib->keyPressProc != nullptr) {
        lib->keyPressProc(lib, pane, code, character, modifiers);
      }
    }
    if (page_key) {
      if (handler != nullptr) handler->movementKind = saved_kind;
      NF_SetupSmartFocus(lib, gNFBridge.window);
      gNFBridge.viewMoved = 1;
    }
  }
  if (gNFBridge.windowCompo != nullptr) {
    TWave_Event_FlushPaintEventX(TWnd_ScreenX(gNFBridge.windowCompo), 1);
  }
  return NF_SendDamagedGraphicsRectangles(lib, gNFBridge.window);
}

int32_t NF_KeyReleased(int32_t code, int32_t character, int32_t modifiers) {
  TBrowserPane* pane = ActiveBrowserPane();
  TBrowserLib* lib = gNFBridge.lib;
  if (pane == nullptr || lib->keyReleaseProc == nullptr) return 0;
  return lib->keyReleaseProc(lib, pane, code, character, modifiers);
}

int32_t NF_KeyTyped(int32_t code, int32_t character, int32_t modifiers) {
  TBrowserPane* pane = ActiveBrowserPane();
  if (pane == nullptr) return 0;
  // A text box being edited took its character with the key press.
  TWnd* control = nfbridge::FocusedControl();
  if (control != nullptr && TWnd_Class(control) == TWave_TextBoxCompo_ClassHandle() &&
      TTextBoxCompo_IsEditing(control)) {
    return 0;
  }
  TBrowserLib* lib = gNFBridge.lib;
  if (lib->keyCharProc != nullptr) lib->keyCharProc(lib, pane, code, character, modifiers);
  return NF_ProgressAndSendDamaged(lib, gNFBridge.window, 0);
}

int32_t NF_PageEditor_EventDefaultAction(TPageEditor* editor, TPageEvent* event,
                                         TElement element) {
  if (event == nullptr) return 0;
  constexpr int32_t kCancelledBits = TPAGEEVENT_FLAG_CANCELABLE | TPAGEEVENT_FLAG_DEFAULT_PREVENTED;
  if ((event->flags & kCancelledBits) == kCancelledBits) return 1;
  if (element == 0 || event->kind != TPAGEEVENT_KEY || event->keyCode != TKEY_ENTER) return 0;
  const int32_t kind = TPageEditor_ElementKindValue(editor, element);
  if (kind != TELEMENT_KIND_TEXT && kind != TELEMENT_KIND_PASSWORD) return 0;
  TPageDepot_SubmitForm(TPageEditor_PageDepot(editor), element, event->data);
  return 1;
}

int32_t NF_AutoFocusEdge(int32_t edge) {
  // The edge a move in each direction starts from: the top edge for a move down, and so on.
  static constexpr int32_t kDirectionFromEdge[] = {TFOCUS_DIRECTION_DOWN, TFOCUS_DIRECTION_UP,
                                                   TFOCUS_DIRECTION_RIGHT, TFOCUS_DIRECTION_LEFT};
  if (!NF_HasBrowserWindow() || edge < 0 || edge > 3) return 0;
  TBrowserLib* lib = gNFBridge.lib;
  const TBrowserWindow window = gNFBridge.window;
  TFocusMoveInfo info{};
  TWnd* focused = nfbridge::KeyboardFocusWindow();
  if (TBrowser_FocusMoveInfo(TBrowserLib_Browser(lib), window, &info, 0, 0) && focused != nullptr) {
    // A list or text box that holds the keys lets them go first.
    const TWaveClass* kind = TWnd_Class(focused);
    if (kind == TWave_ListCompo_ClassHandle() && TListCompo_IsSelecting(focused)) {
      NF_OnFormElement(TKEY_ESCAPE, 0, 0, 1);
      TListCompo_SetSelecting(focused, 0);
    } else if (kind == TWave_TextBoxCompo_ClassHandle() && TTextBoxCompo_IsEditing(focused)) {
      NF_OnFormElement(TKEY_ESCAPE, 0, 0, 1);
    } else {
      NF_SendDamagedGraphicsRectangles(lib, window);
    }
  }
  if (NF_IniInt("smartfocushandler", 1) == 0) {
    NF_AutoSetFocus();
    return 1;
  }
  SmartFocusHandler_AutoSetFocus(lib->smartFocusHandlers[0].standard,
                                 TBrowserLib_WindowActiveBrowserPane(lib, window),
                                 NF_ViewPortFrame(), kDirectionFromEdge[edge]);
  return 1;
}
