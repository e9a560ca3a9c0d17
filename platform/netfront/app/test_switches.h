// The start-up failures that netfront_testing.h lets tests ask for.
#pragma once

#include "platform/netfront/include/netfront_testing.h"
#include "platform/netfront/script/script_page.h"

namespace nfkit::app {

// True once after a test asked the step to fail; the switch then turns itself off.
bool TakeTestFailure(NetFrontTestingStep step);

// Root certificates a test added: imported into every running library's database and into each
// library made later. 0, or -1 for bytes that are not one whole certificate.
int32_t AddTestRoot(const uint8_t* der, int32_t length);
void ImportTestRoots(TCertList* list);
void ForgetTestRoots();

// The script budget a test asked for, put into `settings` (nothing when it asked for none).
void ApplyTestScriptBudget(script::ScriptSettings* settings);

}  // namespace nfkit::app
