// The application record: starting and ending the kit, and the values it keeps for the
// application.
#include <string.h>

#include "platform/netfront/app/pane.h"
#include "platform/netfront/app/records.h"
#include "platform/netfront/app/test_switches.h"
#include "platform/netfront/app/window.h"
#include "platform/netfront/include/nf_widgets.h"
#include "platform/netfront/include/slim_clock_peers.h"
#include "platform/netfront/include/slim_dns_peers.h"
#include "platform/netfront/include/slim_net_peers.h"
#include "platform/netfront/include/wave_drawing_peers.h"
#include "platform/netfront/include/wave_font_peers.h"

namespace {

// The kit runs in one application record at a time: its peers and its screen are the process's.
TNetFrontImpl* gRunning = nullptr;

}  // namespace

namespace nfkit::app {

TNetFrontImpl* RunningKit() { return gRunning; }

}  // namespace nfkit::app

extern "C" {

int32_t TNetFront_Initialize(TNetFront* app, void* heap, int32_t heapLimit, int32_t screen,
                             int32_t screenKind) {
  (void)screenKind;
  if (app == nullptr || (gRunning != nullptr && gRunning->record == app)) return NF_E_FAILED;
  // The record may come fresh from an allocator: whatever happens, TNetFront_Finalize must find
  // it in a state it can read.
  memset(app, 0, sizeof *app);
  if (heap == nullptr || heapLimit <= 0 || gRunning != nullptr) return NF_E_FAILED;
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
  gRunning = impl;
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
  if (gRunning == impl) gRunning = nullptr;
  memset(app, 0, sizeof *app);
  nfkit::Heap::Kit().SetLimit(0);
}

int32_t TNetFront_SetFontSize(TNetFront* app, const int32_t sizes[9]) {
  if (app == nullptr || app->impl == nullptr || sizes == nullptr) return NF_E_FAILED;
  for (int32_t i = 0; i < 9; ++i) {
    if (sizes[i] <= 0) return NF_E_FAILED;
  }
  memcpy(app->impl->fontSizes, sizes, sizeof app->impl->fontSizes);
  for (TBrowserLib* lib = app->libraries; lib != nullptr; lib = lib->next) {
    for (auto& window : lib->impl->windows) window->pane->SettingsChanged();
  }
  return NF_OK;
}

void TNetFront_SetHandleCommandProc(TNetFront* app, TNetFrontCommandProc proc) {
  if (app != nullptr) app->commandProc = proc;
}

void TNetFront_SetUserData(TNetFront* app, void* data) {
  if (app != nullptr) app->userData = data;
}

}  // extern "C"
