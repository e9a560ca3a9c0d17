// What the application asks of the focus, which lies above it (the focus moves through the
// application's windows and panes): the kit's start installs the focus's procedures here, and the
// application calls them through these.
#pragma once

#include "platform/netfront/include/app/nf_browser.h"

namespace nfkit::app {

class Window;

struct FocusProcs {
  // The key procedures a new library starts with (the kit's default ones).
  TBrowserLibKeyProc keyPress = nullptr;
  TBrowserLibKeyProc keyRelease = nullptr;
  TBrowserLibKeyProc keyChar = nullptr;
  // After a page of the window was replaced or laid out again: the focus that is gone is dropped,
  // and the keyboard focus follows the focused control.
  void (*syncWindowFocus)(Window* window) = nullptr;
};

void InstallFocusProcs(const FocusProcs& procs);
const FocusProcs& InstalledFocusProcs();

// Through the installed procedure; nothing while none is.
void SyncWindowFocus(Window* window);
// The pane shows another page: its focus is gone.
void ClearPaneFocus(TBrowserPane* pane);

}  // namespace nfkit::app
