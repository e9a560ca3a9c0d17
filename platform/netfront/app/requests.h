// The kit's requests to the application (slots 2 to 19 of the request table): one raised request
// of each kind at a time, the others of that kind queued behind it; each ends with the reply of
// its kind, which hands the answer to whatever raised it.
//
//   auto request = MakeRequest(TBROWSERLIB_SLOT_REQUEST_JS_CONFIRM, window,
//                              [](const RequestAnswer& a) {
//     ... a.value ...                      // runs once: inside the reply, or at once with the
//   });                                    // default answer when the slot has no procedure
//   request->text = message;  request->FillRecord();
//   RaiseRequest(lib, std::move(request));
//
// The answer's work must not call the application: it records what to do (and marks the library
// busy) for the next pass of the loop, which does it.
#pragma once

#include <stdint.h>

#include <functional>
#include <string>

#include "platform/netfront/app/records.h"

namespace nfkit::app {

// A request for `slot` about `window`; null when memory runs out.
KitPtr<PendingRequest> MakeRequest(int32_t slot, TBrowserWindow window, RequestDone done);
// Queues the request and raises what can be raised now. A slot without a procedure gets the
// default answer at once.
void RaiseRequest(TBrowserLib* lib, KitPtr<PendingRequest> request);
// Raises the queued requests whose kind has none waiting. True when it raised one.
bool RaiseRequests(TBrowserLib* lib);
// The raised request of `slot`, or null.
PendingRequest* RaisedRequest(TBrowserLib* lib, int32_t slot);
// Ends the raised request of `slot` with `answer`: 0, or NF_E_FAILED when none is raised (or
// `record` is given and is not its record).
int32_t Reply(TBrowserLib* lib, int32_t slot, const RequestAnswer& answer,
              const void* record = nullptr);
// Whether a request of the window is queued or raised.
bool RequestsPending(TBrowserLib* lib, TBrowserWindow window);
// Forgets the window's requests (it goes away); their work is not done.
void DropRequests(TBrowserLib* lib, TBrowserWindow window);
// Forgets every request of `slot`; their work is not done.
void DropRequestsOfSlot(TBrowserLib* lib, int32_t slot);
// Runs `work` at the next pass of the loop, outside every procedure of the application; it must
// look up again what it works on (the library stays).
void Defer(TBrowserLib* lib, std::function<void()> work);
// Forgets the work deferred for the library (it goes).
void CancelDeferred(TBrowserLib* lib);
// Asks the application to open a window for `url` (the page of `opener` asked).
void RequestWindowOpen(TBrowserLib* lib, TBrowserWindow opener, const std::string& url,
                       const std::string& name);
// The answer a slot gets when it has no procedure.
RequestAnswer DefaultAnswer(const PendingRequest& request);

}  // namespace nfkit::app
