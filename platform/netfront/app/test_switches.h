// What a test may ask of the kit through its test controls (netfront_testing.h), and where the kit
// reads it. The controls that set these switches are a library of their own that only test
// programs link (testing/test_controls.cc); in the shipped library nothing sets them, and each
// stays off.
#pragma once

#include <stdint.h>

#include <vector>

#include "platform/netfront/include/netfront_testing.h"
#include "platform/netfront/script/script_page.h"

namespace nfkit::app {

struct TestSwitches {
  bool failNext[NETFRONT_FAIL_STEP_COUNT] = {};  // the step's next call fails, once
  int64_t scriptSteps = 0;                       // 0: the kit's own script budget
  int32_t scriptRunMs = 0;
  std::vector<std::vector<uint8_t>> roots;  // DER root certificates for every library made
};
TestSwitches& Switches();

// True once after a test asked the step to fail; the switch then turns itself off.
bool TakeTestFailure(NetFrontTestingStep step);

// Imports the root certificates a test added into `list`.
void ImportTestRoots(TCertList* list);

// The script budget a test asked for, put into `settings` (nothing when it asked for none).
void ApplyTestScriptBudget(script::ScriptSettings* settings);

}  // namespace nfkit::app
