// The network connection the kit asks the application for before the first network load (the
// connection request): the application brings the connection up and replies. Until then a
// window's navigation to an http: or https: address waits; once allowed, the library counts as
// connected. A refused connection drops the navigations that waited for it, and the next one asks
// again. Without a procedure in the connection slot the library counts as connected.
#pragma once

#include <string>

#include "platform/netfront/include/app/nf_browser.h"

namespace nfkit::app {

// Whether a window's navigation to `url` may go on now; when not, the connection request is raised
// (once, whoever waits).
bool ConnectionReady(TBrowserLib* lib, TBrowserWindow window, const std::string& url);

}  // namespace nfkit::app
