#include "platform/netfront/app/test_switches.h"

#include "platform/netfront/app/pane.h"
#include "platform/netfront/app/window.h"
#include "platform/netfront/base/heap.h"

namespace {

bool gFailNext[NETFRONT_FAIL_STEP_COUNT];

}  // namespace

namespace nfkit::app {

bool TakeTestFailure(NetFrontTestingStep step) {
  if (step < 0 || step >= NETFRONT_FAIL_STEP_COUNT || !gFailNext[step]) return false;
  gFailNext[step] = false;
  return true;
}

}  // namespace nfkit::app

extern "C" {

void NetFrontTesting_FailNext(enum NetFrontTestingStep step) {
  if (step >= 0 && step < NETFRONT_FAIL_STEP_COUNT) gFailNext[step] = true;
}

void NetFrontTesting_Reset(void) {
  for (bool& fail : gFailNext) fail = false;
  nfkit::app::ForgetTestRoots();
}

int64_t NetFrontTesting_HeapInUse(void) { return nfkit::Heap::Kit().InUse(); }
int64_t NetFrontTesting_HeapPeak(void) { return nfkit::Heap::Kit().Peak(); }
void NetFrontTesting_ResetHeapPeak(void) { nfkit::Heap::Kit().ResetPeak(); }

int32_t NetFrontTesting_AddRootCertificate(const uint8_t* der, int32_t length) {
  return nfkit::app::AddTestRoot(der, length);
}

}  // extern "C"
