// The library's progress procedure: one pass of the library's work.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/app/nf_browser.h"

namespace nfkit::app {

// Moves the library's fetches, pages and commands on. 0: there is more to do at once; > 0: ms
// until something is due (a timer, a fetch to look at again); -1: nothing is under way. A pass
// with nothing under way allocates nothing and calls no peer.
int32_t LibraryProgress(TBrowserLib* lib);

}  // namespace nfkit::app
