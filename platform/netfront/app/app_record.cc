// The application record: the kit that runs in it, and the values it keeps for the application.
#include <string.h>

#include "platform/netfront/app/pane.h"
#include "platform/netfront/app/records.h"
#include "platform/netfront/app/window.h"

namespace {

// The kit runs in one application record at a time: its peers and its screen are the process's.
TNetFrontImpl* gRunning = nullptr;

}  // namespace

namespace nfkit::app {

TNetFrontImpl* RunningKit() { return gRunning; }

void SetRunningKit(TNetFrontImpl* kit) { gRunning = kit; }

}  // namespace nfkit::app

extern "C" {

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
