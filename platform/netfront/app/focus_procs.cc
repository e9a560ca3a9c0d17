#include "platform/netfront/app/focus_procs.h"

namespace nfkit::app {
namespace {

// The kit's one focus, as for its one running application record.
FocusProcs gFocusProcs;

}  // namespace

void InstallFocusProcs(const FocusProcs& procs) { gFocusProcs = procs; }

const FocusProcs& InstalledFocusProcs() { return gFocusProcs; }

void SyncWindowFocus(Window* window) {
  if (gFocusProcs.syncWindowFocus != nullptr) gFocusProcs.syncWindowFocus(window);
}

void ClearPaneFocus(TBrowserPane* pane) {
  pane->focusTarget = 0;
  pane->previousFocusTarget = 0;
  pane->pendingFocusTarget = 0;
}

}  // namespace nfkit::app
