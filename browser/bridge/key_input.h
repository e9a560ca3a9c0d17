// Key input and form fields. The key natives come with the focus handling; what start-up installs
// in the kit is here.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/nf_browser.h"

#ifdef __cplusplus
extern "C" {
#endif

// The page editor's default-action procedure: 1 when the bridge handled the page event, 0 when
// the kit performs its own default action.
// Gives a key to the focused form control first: `pressed` 1 a key press, 0 a typed key. Non-zero
// when the control took it; 0 without an active pane or focused control.
int32_t NF_OnFormElement(int32_t code, int32_t character, int32_t modifiers, int32_t pressed);
int32_t NF_PageEditor_EventDefaultAction(TPageEditor* editor, TPageEvent* event,
                                         TElement element);

#ifdef __cplusplus
}  // extern "C"
#endif
