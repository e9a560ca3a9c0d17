// Key input and form fields: a key from Java goes first to the focused form control (list box,
// drop-down, text box, button), and otherwise to the browser library's key procedures, which move
// the focus, scroll and page. Codes are the kit's (TKEY_*, nf_browser.h): the AWT key code plus
// 0x10000 for the keys the natives map (natives_keys.cc).
#pragma once

#include <stdint.h>

#include "platform/netfront/include/app/nf_browser.h"
#include "platform/netfront/include/app/nf_page.h"
#include "platform/netfront/include/app/nf_widgets.h"

#ifdef __cplusplus
extern "C" {
#endif

// Gives a key to the focused form control first: `pressed` 1 a key press, 0 a typed key. Non-zero
// when the control took it; 0 without an active pane or focused control.
int32_t NF_OnFormElement(int32_t code, int32_t character, int32_t modifiers, int32_t pressed);
// A key pressed on the focused control of `pane`: 1 when the control took it (the browser then
// does not see it), 0 when it goes on to the browser.
int32_t KeyPress_OnFormElement(TBrowserLib* lib, TBrowserPane* pane, int32_t code,
                               int32_t character, int32_t modifiers);
// A typed key on the focused control: 1 (swallowed) for a list box or a drop-down, else 0.
int32_t KeyTyped_OnFormElement(TBrowserLib* lib, TBrowserPane* pane, int32_t code,
                               int32_t character, int32_t modifiers);
// Delivers the key to the control as a widget event of `kind` (the modifiers are not part of it).
// Always 1.
int32_t NetFront_SendEventToFormElement(TWnd* component, int32_t code, int32_t character,
                                        int32_t modifiers, int32_t kind);

// Give a key to the browser library's key procedures with the active window's active pane.
// NF_KeyPressed then paints and hands Java the redrawn area: 1 when one was handed. NF_KeyReleased
// gives the key-release procedure's result, NF_KeyTyped that of the area handed after it; each 0
// without window or pane.
int32_t NF_KeyPressed(int32_t code, int32_t character, int32_t modifiers);
int32_t NF_KeyReleased(int32_t code, int32_t character, int32_t modifiers);
int32_t NF_KeyTyped(int32_t code, int32_t character, int32_t modifiers);

// Moves the focus to the first target from edge 0..3: 1, or 0 for a bad code or without browser.
// A list or text box that holds the keys lets them go first.
int32_t NF_AutoFocusEdge(int32_t edge);

// The page editor's default-action procedure: 1 when the bridge handled the page event (Enter in
// a text or password field sends its form), 0 when the kit performs its own default action.
int32_t NF_PageEditor_EventDefaultAction(TPageEditor* editor, TPageEvent* event,
                                         TElement element);

#ifdef __cplusplus
}  // extern "C"
#endif
