#include "platform/netfront/app/progress.h"

#include <algorithm>

#include "platform/netfront/app/notices.h"
#include "platform/netfront/app/pane.h"
#include "platform/netfront/app/records.h"
#include "platform/netfront/app/requests.h"
#include "platform/netfront/app/window.h"
#include "platform/netfront/include/port/slim_clock_peers.h"

namespace nfkit::app {
namespace {

// How soon to look again while something is under way that gave no time of its own.
constexpr int32_t kPollMs = 20;

// The shorter of two waits, where -1 is none.
int32_t Sooner(int32_t a, int32_t b) {
  if (a < 0) return b;
  if (b < 0) return a;
  return std::min(a, b);
}

}  // namespace

int32_t LibraryProgress(TBrowserLib* lib) {
  TBrowserLibImpl* impl = LibImpl(lib);
  if (impl == nullptr) return -1;
  TNetFrontImpl* kit = impl->app->impl;
  if (!impl->workPending) {
    if (kit == nullptr || kit->timers.Empty()) return -1;
    return kit->timers.WaitFrom(slimGetTickCountPeer());
  }

  // However many pages run scripts in this pass, together they get one slice.
  impl->scriptPass.Start();
  int32_t now = slimGetTickCountPeer();
  int32_t fetchWait = impl->loader ? impl->loader->Pump(now) : -1;
  bool more = false;
  bool busy = false;
  // By index: a procedure of the application called during the work may add a window.
  for (size_t i = 0; i < impl->windows.size(); ++i) {
    TBrowserPaneImpl* pane = impl->windows[i]->pane.get();
    more |= pane->Work();
    busy |= pane->Busy();
  }
  // What failed is told after the pass that found it, one notice at a time.
  more |= RaiseNotices(lib);
  more |= RaiseRequests(lib);
  impl->workPending = more || busy || fetchWait >= 0;
  if (more || fetchWait == 0) return 0;
  int32_t wait =
      Sooner(fetchWait, kit == nullptr || kit->timers.Empty() ? -1 : kit->timers.WaitFrom(now));
  if (busy && wait < 0) wait = kPollMs;
  return wait;
}

}  // namespace nfkit::app
