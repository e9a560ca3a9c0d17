// Starting and ending the kit in an application record. The start puts the kit together: the
// port's peers, the widget classes, and the focus's procedures in the application, which lies
// below the focus and calls it through them.
#include <string.h>

#include "platform/netfront/app/focus_procs.h"
#include "platform/netfront/app/records.h"
#include "platform/netfront/app/test_switches.h"
#include "platform/netfront/focus/focus_internal.h"
#include "platform/netfront/include/app/nf_widgets.h"
#include "platform/netfront/include/port/slim_clock_peers.h"
#include "platform/netfront/include/port/slim_dns_peers.h"
#include "platform/netfront/include/port/slim_net_peers.h"
#include "platform/netfront/include/port/wave_drawing_peers.h"
#include "platform/netfront/include/port/wave_font_peers.h"
#include "platform/netfront/widgets/control.h"

using nfkit::app::RunningKit;
using nfkit::app::SetRunningKit;

extern "C" {

int32_t TNetFront_Initialize(TNetFront* app, void* heap, int32_t heapLimit, int32_t screen,
                             int32_t screenKind) {
  (void)screenKind;
  TNetFrontImpl* running = RunningKit();
  if (app == nullptr || (running != nullptr && running->record == app)) return NF_E_FAILED;
  // The record may come fresh from an allocator: whatever happens, TNetFront_Finalize must find
  // it in a state it can read.
  memset(app, 0, sizeof *app);
  if (heap == nullptr || heapLimit <= 0 || running != nullptr) return NF_E_FAILED;
  if (nfkit::app::TakeTestFailure(NETFRONT_FAIL_INITIALIZE)) return NF_E_FAILED;

  nfkit::Heap::Kit().SetLimit(heapLimit);
  TNetFrontImpl* impl = nfkit::New<TNetFrontImpl>();
  if (impl == nullptr) {
    nfkit::Heap::Kit().SetLimit(0);
    return NF_E_NOMEMORY;
  }
  slimSystemInitializePeer();
  slimNetInitializePeer();
  slimDNSInitializePeer(nullptr, nullptr, &impl->dnsTickets);
  waveEventInitializePeer();
  if (waveGraphicsInitializePeer(screen) == 0) {
    // The port draws only on its one screen.
    slimDNSFinalizePeer(impl->dnsTickets);
    slimNetFinalizePeer(nullptr);
    slimSystemFinalizePeer(nullptr);
    nfkit::Delete(impl);
    nfkit::Heap::Kit().SetLimit(0);
    return NF_E_FAILED;
  }
  impl->record = app;
  impl->screen.number = screen;
  app->impl = impl;
  SetRunningKit(impl);
  nfkit::widgets::Control::TrackKeyboardFocus(&app->focusedWindow);
  nfkit::app::InstallFocusProcs(nfkit::app::FocusProcs{
      TBrowserLib_DefaultKeyPress, TBrowserLib_DefaultKeyRelease, TBrowserLib_DefaultKeyChar,
      nfkit::focus::SyncWindowFocus});
  // The widget classes, with the device's text-box behaviour in place (nf_widgets.h).
  netfront_wave_initialize();
  return NF_OK;
}

void TNetFront_Finalize(TNetFront* app) {
  if (app == nullptr || app->impl == nullptr) return;
  TNetFrontImpl* impl = app->impl;
  // Libraries the application did not delete go with the kit.
  while (app->libraries != nullptr) TNetFront_BrowserLib_Delete(app, app->libraries);
  waveGraphicsFinalizePeer(impl->screen.number);
  waveEventFinalizePeer();
  slimDNSFinalizePeer(impl->dnsTickets);
  slimNetFinalizePeer(nullptr);
  slimSystemFinalizePeer(nullptr);
  nfkit::Delete(impl);
  if (RunningKit() == impl) {
    SetRunningKit(nullptr);
    nfkit::widgets::Control::TrackKeyboardFocus(nullptr);
  }
  memset(app, 0, sizeof *app);
  nfkit::Heap::Kit().SetLimit(0);
}

}  // extern "C"
