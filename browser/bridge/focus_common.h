// What the focus and the key paths both use: the control that holds the keys, and rectangles
// built from page sums. The key paths call the focus; neither calls the other for these.
#pragma once

#include <stdint.h>

#include "browser/bridge/bridge_state.h"
#include "platform/netfront/include/app/nf_widgets.h"

namespace nfbridge {

// The form control that has the keyboard focus in the kit, or null.
inline TWnd* FocusedControl() {
  return gNFBridge.app != nullptr ? gNFBridge.app->focusedWindow : nullptr;
}
// The window that has the keyboard focus: the focused form control, else (a link, an area or
// nothing has the focus) the browser's window itself; null while no browser runs.
TWnd* KeyboardFocusWindow();
// A rectangle from 64-bit values (sums of page coordinates), each held within the 32-bit range.
TRect HeldRect(int64_t x, int64_t y, int64_t width, int64_t height);

}  // namespace nfbridge
