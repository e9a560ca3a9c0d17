// The kit's error notices: general errors (slot 0 of the request table) and content errors
// (slot 1). A notice is raised in a pass of the loop, one at a time per library, and stays the
// kit's until the application acknowledges it with its reply function; the load it ends waits
// for that. A slot without a procedure acknowledges at once.
#pragma once

#include <stdint.h>

#include <string>

#include "platform/netfront/include/app/nf_browser.h"

namespace nfkit::app {

// Queues a general error of the window (TKIT_ERROR_*) about `url` (may be empty).
void QueueError(TBrowserLib* lib, TBrowserWindow window, int32_t code, const std::string& url);
// Queues a content error (TCONTENT_ERROR_*) of a content of the window's page.
void QueueContentError(TBrowserLib* lib, TBrowserWindow window, int32_t role, int32_t code,
                       const std::string& url);
// Raises the next queued notice when none waits for its acknowledgement. True when it raised one.
bool RaiseNotices(TBrowserLib* lib);
// Whether a notice of the window is queued or waits for its acknowledgement.
bool NoticesPending(TBrowserLib* lib, TBrowserWindow window);
// Forgets the notices of the window (it goes away).
void DropNotices(TBrowserLib* lib, TBrowserWindow window);

}  // namespace nfkit::app
