/*
 * Holds back a window's http or https navigation until the library counts as connected, by raising
 * a connection request to the application's procedure. The request's callback either marks the
 * library connected (answer 1) or drops each pane's waiting network navigations, so a later
 * network load asks again.
 */
#include "platform/netfront/app/connection.h"

#include <algorithm>

#include "platform/netfront/app/pane.h"
#include "platform/netfront/app/records.h"
#include "platform/netfront/app/requests.h"
#include "platform/netfront/app/window.h"
#include "platform/netfront/base/url.h"

namespace nfkit::app {
namespace {

bool UsesNetwork(const std::string& url) {
  const std::string scheme = url::Scheme(url);
  return scheme == "http" || scheme == "https";
}

// Any answer other than 1 counts as a refusal: connected stays false, so the next network
// navigation raises a new request.
void Answered(TBrowserLib* lib, const RequestAnswer& answer) {
  TBrowserLibImpl* impl = LibImpl(lib);
  if (impl == nullptr) return;
  if (answer.value == 1) {
    impl->connected = true;
    return;
  }
  for (const auto& window : impl->windows) {
    if (window->pane) window->pane->DropNavigationIf(UsesNetwork);
  }
}

}  // namespace

bool ConnectionReady(TBrowserLib* lib, TBrowserWindow window, const std::string& url) {
  TBrowserLibImpl* impl = LibImpl(lib);
  // A library with no impl, one already connected, or a non-network address (for example file:)
  // never waits.
  if (impl == nullptr || impl->connected || !UsesNetwork(url)) return true;
  if (lib->callBacks == nullptr ||
      lib->callBacks->procs[TBROWSERLIB_SLOT_REQUEST_CONNECTION] == nullptr) {
    return true;
  }
  // Only one connection request is pending at a time. A second waiting window raises none and just
  // waits for the same answer.
  const bool asked = std::any_of(impl->requests.begin(), impl->requests.end(), [](const auto& r) {
    return r->slot == TBROWSERLIB_SLOT_REQUEST_CONNECTION;
  });
  if (!asked) {
    KitPtr<PendingRequest> request = MakeRequest(
        TBROWSERLIB_SLOT_REQUEST_CONNECTION, window,
        [lib](const RequestAnswer& answer) { Answered(lib, answer); });
    if (!request) return false;  // no memory: asked again at the next pass
    // Copying the url may throw. Returning false leaves no request behind, so the next pass tries
    // again.
    try {
      request->url = url;
    } catch (const std::bad_alloc&) {
      return false;
    }
    request->FillRecord();
    RaiseRequest(lib, std::move(request));
  }
  // The application may have answered inside its procedure.
  return impl->connected;
}

}  // namespace nfkit::app
