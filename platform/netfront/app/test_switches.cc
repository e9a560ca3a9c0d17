#include "platform/netfront/app/test_switches.h"

#include "platform/netfront/app/pane.h"
#include "platform/netfront/app/requests.h"
#include "platform/netfront/app/window.h"
#include "platform/netfront/base/heap.h"

namespace {

bool gFailNext[NETFRONT_FAIL_STEP_COUNT];
int64_t gScriptSteps = 0;
int32_t gScriptRunMs = 0;

}  // namespace

namespace nfkit::app {

bool TakeTestFailure(NetFrontTestingStep step) {
  if (step < 0 || step >= NETFRONT_FAIL_STEP_COUNT || !gFailNext[step]) return false;
  gFailNext[step] = false;
  return true;
}

void ApplyTestScriptBudget(script::ScriptSettings* settings) {
  if (gScriptSteps > 0) settings->stepBudget = gScriptSteps;
  if (gScriptRunMs > 0) settings->runBudgetMs = gScriptRunMs;
}

}  // namespace nfkit::app

extern "C" {

void NetFrontTesting_SetScriptBudget(int64_t steps, int32_t runMs) {
  gScriptSteps = steps > 0 ? steps : 0;
  gScriptRunMs = runMs > 0 ? runMs : 0;
}

void NetFrontTesting_FailNext(enum NetFrontTestingStep step) {
  if (step >= 0 && step < NETFRONT_FAIL_STEP_COUNT) gFailNext[step] = true;
}

void NetFrontTesting_Reset(void) {
  for (bool& fail : gFailNext) fail = false;
  gScriptSteps = 0;
  gScriptRunMs = 0;
  nfkit::app::ForgetTestRoots();
}

int64_t NetFrontTesting_HeapInUse(void) { return nfkit::Heap::Kit().InUse(); }
int64_t NetFrontTesting_HeapPeak(void) { return nfkit::Heap::Kit().Peak(); }
void NetFrontTesting_ResetHeapPeak(void) { nfkit::Heap::Kit().ResetPeak(); }

int32_t NetFrontTesting_RaiseRequest(TBrowserLib* lib, int32_t slot, void* record) {
  TBrowserLibImpl* impl = nfkit::app::LibImpl(lib);
  if (impl == nullptr || record == nullptr || slot < 2 || slot >= TBROWSERLIB_CALLBACK_COUNT ||
      slot == TBROWSERLIB_SLOT_REQUEST_START_SCRIPT) {
    return NF_E_FAILED;
  }
  for (const auto& waiting : impl->requests) {
    if (waiting->slot == slot) return NF_E_FAILED;
  }
  nfkit::KitPtr<PendingRequest> request =
      nfkit::app::MakeRequest(slot, 0, [](const RequestAnswer&) {});
  if (!request) return NF_E_NOMEMORY;
  request->external = record;
  // What the replies check the answer against.
  if (slot == TBROWSERLIB_SLOT_REQUEST_HISTORY_CONFIRM)
    request->window = static_cast<HistoryConfirmRequest*>(record)->window;
  if (slot == TBROWSERLIB_SLOT_HELPER_DATA) request->number = static_cast<HelperDataRequest*>(record)->id;
  if (slot == TBROWSERLIB_SLOT_HELPER_DONE) request->number = static_cast<HelperDoneRequest*>(record)->id;
  nfkit::app::RaiseRequest(lib, std::move(request));
  return NF_OK;
}

int32_t NetFrontTesting_AddRootCertificate(const uint8_t* der, int32_t length) {
  return nfkit::app::AddTestRoot(der, length);
}

}  // extern "C"
