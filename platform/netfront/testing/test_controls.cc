// The kit's test controls (netfront_testing.h). They live in a library of their own that only test
// programs link (netfront_kit_testing), so that the shipped libnetfront holds no way to make a step
// fail, change the script budget, raise a request or trust a root certificate.
#include <algorithm>
#include <utility>

#include "platform/netfront/app/records.h"
#include "platform/netfront/app/requests.h"
#include "platform/netfront/app/test_switches.h"
#include "platform/netfront/base/heap.h"
#include "platform/netfront/include/netfront_testing.h"

using nfkit::app::Switches;

extern "C" {

void NetFrontTesting_FailNext(enum NetFrontTestingStep step) {
  if (step >= 0 && step < NETFRONT_FAIL_STEP_COUNT) Switches().failNext[step] = true;
}

void NetFrontTesting_SetScriptBudget(int64_t steps, int32_t runMs) {
  Switches().scriptSteps = std::max<int64_t>(steps, 0);
  Switches().scriptRunMs = std::max<int32_t>(runMs, 0);
}

void NetFrontTesting_Reset(void) { Switches() = nfkit::app::TestSwitches{}; }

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
  if (der == nullptr || length <= 0) return NF_E_FAILED;
  TSlimX509CertificateInfo info{der, length};
  // Only what the database takes is kept for libraries to come.
  TCertList probe;
  if (TCertList_ImportCert(&probe, &info, 0) != NF_OK) return NF_E_FAILED;
  Switches().roots.emplace_back(der, der + length);
  if (TNetFrontImpl* kit = nfkit::app::RunningKit()) {
    for (TBrowserLib* lib = kit->record->libraries; lib != nullptr; lib = lib->next)
      TCertList_ImportCert(&lib->impl->certs, &info, 0);
  }
  return NF_OK;
}

}  // extern "C"
