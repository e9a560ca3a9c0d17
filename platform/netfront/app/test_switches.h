// The start-up failures that netfront_testing.h lets tests ask for.
#pragma once

#include "platform/netfront/include/netfront_testing.h"

namespace nfkit::app {

// True once after a test asked the step to fail; the switch then turns itself off.
bool TakeTestFailure(NetFrontTestingStep step);

}  // namespace nfkit::app
