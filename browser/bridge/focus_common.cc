/*
 * Finds the window that holds the keys, and builds rectangles from 64-bit sums, each value held
 * within the 32-bit range.
 */
#include "browser/bridge/focus_common.h"

namespace nfbridge {

TWnd* KeyboardFocusWindow() {
  if (gNFBridge.app == nullptr) return nullptr;
  TWnd* control = FocusedControl();
  return control != nullptr ? control : gNFBridge.windowCompo;
}

TRect HeldRect(int64_t x, int64_t y, int64_t width, int64_t height) {
  // For example, INT32_MAX + 5 becomes INT32_MAX.
  auto held = [](int64_t v) {
    return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
  };
  return TRect{held(x), held(y), held(width), held(height)};
}

}  // namespace nfbridge
