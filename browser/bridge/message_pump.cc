#include "browser/bridge/message_pump.h"

#include "browser/bridge/bridge_state.h"
#include "browser/bridge/event_queue.h"
#include "browser/bridge/focus.h"
#include "browser/bridge/page_ready.h"
#include "browser/bridge/painting.h"

namespace {

// How long Java may wait when the kit asks for no call at all.
constexpr int32_t kIdleWait = 5000;

// After a pass in which the kit had nothing to do at once: send an armed page-ready, else tell
// Java that the screen changed.
void IdlePass() {
  if (gNFBridge.readyPending) {
    nfbridge::SendArmedPageReady(false);
    return;
  }
  if (gNFBridge.lib != nullptr && gNFBridge.window != 0 && gNFBridge.screenUpdateNeeded) {
    NF_FrameBufferUpdate();
    gNFBridge.screenUpdateNeeded = 0;
    NF_PostNotifyFocus(gNFBridge.lib, gNFBridge.window);
  }
  NF_DrawCurrentFocus(gNFBridge.lib, gNFBridge.window);
  if (gNFBridge.readyPending) nfbridge::SendArmedPageReady(false);
}

// After a pass in which the kit worked: a page that stays busy too long is made ready anyway.
void BusyPass() {
  if (!gNFBridge.readyPending) return;
  if (++gNFBridge.idleRounds > nfbridge::gIdleLimit) nfbridge::SendArmedPageReady(true);
}

}  // namespace

int32_t NF_Progress(void) {
  if (gNFBridge.app == nullptr) return 0;
  int32_t result = -1;
  for (TBrowserLib* lib = gNFBridge.app->libraries; lib != nullptr; lib = lib->next) {
    if (lib->progressProc == nullptr) continue;
    const int32_t wait = lib->progressProc(lib);
    result = (wait == -1 || result == -1) ? (wait > result ? wait : result)
                                          : (wait < result ? wait : result);
  }
  return result;
}

int32_t NF_WaveMessagePump(int32_t wait) {
  TNetFront* app = gNFBridge.app;
  if (app == nullptr) return 0;
  int32_t idle;
  TWaveEvent event{};
  if (TWave_Event_GetNextEvent(app, &event, wait)) {
    TWave_Event_DeliverEvent(app, &event);
    idle = 0;
  } else {
    idle = NF_Progress();
    if (idle == -1) idle = kIdleWait;
  }
  nfbridge::CheckEarlyPageReady();
  if (idle == 0) {
    BusyPass();
    return 0;
  }
  IdlePass();
  return NF_GetNumEvents() != 0 ? 0 : idle;
}

int32_t NF_NilEvent(void) {
  if (gNFBridge.app == nullptr) return 0;
  const TWaveEvent nil{};
  return TNetFront_ProcessEvent(gNFBridge.app, &nil);
}
