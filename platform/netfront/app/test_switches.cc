/*
 * Holds the process-wide test switches in a function-local static and applies them where the kit
 * asks: one-shot failures, extra root certificates and script budgets.
 */
#include "platform/netfront/app/test_switches.h"

#include "platform/netfront/include/nf_net.h"

namespace nfkit::app {

TestSwitches& Switches() {
  static TestSwitches switches;
  return switches;
}

bool TakeTestFailure(NetFrontTestingStep step) {
  // Steps out of range never fail. A set switch is cleared as it is taken, so it fires exactly
  // once.
  if (step < 0 || step >= NETFRONT_FAIL_STEP_COUNT || !Switches().failNext[step]) return false;
  Switches().failNext[step] = false;
  return true;
}

void ImportTestRoots(TCertList* list) {
  for (const std::vector<uint8_t>& root : Switches().roots) {
    TSlimX509CertificateInfo info{root.data(), static_cast<int32_t>(root.size())};
    TCertList_ImportCert(list, &info, 0);
  }
}

void ApplyTestScriptBudget(script::ScriptSettings* settings) {
  // Each budget is applied on its own, and a zero or negative value leaves the setting unchanged.
  if (Switches().scriptSteps > 0) settings->stepBudget = Switches().scriptSteps;
  if (Switches().scriptRunMs > 0) settings->runBudgetMs = Switches().scriptRunMs;
}

}  // namespace nfkit::app
