// Keys the browser gives to the control that has the keyboard focus in one of its windows.
#include "platform/netfront/app/records.h"
#include "platform/netfront/app/window.h"
#include "platform/netfront/widgets/behavior.h"
#include "platform/netfront/widgets/control.h"

extern "C" {

int32_t TBrowser_WindowNotifyKeyPressWithParam(TBrowser* browser, TBrowserWindow window,
                                               int32_t code, int32_t character, int32_t,
                                               int32_t) {
  TBrowserLib* lib = nfkit::app::LibOf(browser);
  if (lib == nullptr || nfkit::app::FindWindow(lib, window) == nullptr) return 0;
  TNetFront* app = nfkit::app::LibImpl(lib)->app;
  TWnd* focused = app != nullptr ? app->focusedWindow : nullptr;
  if (nfkit::widgets::Control::Live(focused) == nullptr) return 0;
  TWidgetEvent event = nfkit::widgets::KeyEvent(focused, code, character);
  return TWnd_SendEvent(focused, &event);
}

}  // extern "C"
