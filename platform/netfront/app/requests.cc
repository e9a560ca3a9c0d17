/*
 * Keeps the library's queue of requests to the application and carries each one through to its
 * answer. MakeRequest builds a request, RaiseRequest queues it, and RaiseRequests hands the oldest
 * unraised request of each slot to that slot's procedure, with at most one raised per slot at a
 * time. A reply, through Reply and the TBrowserLib_Reply* entry points, finds the raised request
 * of its slot and runs its done work through Finish. Finish then marks work pending, so the next
 * request of that kind is raised on a later pass. While procedures run, requestProcedures counts
 * their nesting, and requests taken off the queue wait in retiredRequests until the outermost one
 * returns.
 */
#include "platform/netfront/app/requests.h"

#include <algorithm>
#include <memory>

#include "platform/netfront/include/port/slim_clock_peers.h"

namespace nfkit::app {
namespace {

// Returns the application's procedure for the slot. When there is no callback table or the entry
// is empty, only the three window slots fall back to the kit's defaults. Any other slot yields
// null, which RaiseRequests takes as "give the default answer now".
TBrowserLibRequestProc SlotProc(TBrowserLib* lib, int32_t slot) {
  TBrowserLibRequestProc proc = lib->callBacks == nullptr ? nullptr : lib->callBacks->procs[slot];
  if (proc != nullptr) return proc;
  // Window requests nobody handles get the kit's own handling.
  switch (slot) {
    case TBROWSERLIB_SLOT_REQUEST_OPEN_WINDOW:
      return TBrowserLib_DefaultRequestOpenWindow;
    case TBROWSERLIB_SLOT_REQUEST_CLOSE_WINDOW:
      return TBrowserLib_DefaultRequestCloseWindow;
    case TBROWSERLIB_SLOT_REQUEST_DELETE_WINDOW:
      return TBrowserLib_DefaultRequestDeleteWindow;
    default:
      return nullptr;
  }
}

// RaiseRequests uses this to keep every later request of a kind queued until the raised one of
// that kind is finished.
bool SlotRaised(const TBrowserLibImpl& impl, int32_t slot) {
  return std::any_of(impl.requests.begin(), impl.requests.end(),
                     [slot](const auto& r) { return r->raised && r->slot == slot; });
}

// A request taken off the queue: freed now, or, while a slot procedure runs (which may still
// read the record it was given, even after replying), once the outermost procedure returned.
void Retire(TBrowserLibImpl& impl, KitPtr<PendingRequest> request) {
  // When no procedure is running, the early return lets `request` destroy the record here; a null
  // pointer has nothing to keep.
  if (impl.requestProcedures == 0 || !request) return;
  try {
    impl.retiredRequests.push_back(std::move(request));
  } catch (const std::bad_alloc&) {
    // Memory ran out: the procedure's record must outlive its call all the same.
    static_cast<void>(request.release());
  }
}

// Takes the request off the queue and does its work with `answer`.
void Finish(TBrowserLib* lib, std::deque<KitPtr<PendingRequest>>::iterator at,
            const RequestAnswer& answer) {
  TBrowserLibImpl* impl = LibImpl(lib);
  // The request leaves the queue before `done` runs. Work that queues or drops requests then meets
  // a consistent queue and cannot find this request again.
  KitPtr<PendingRequest> request = std::move(*at);
  impl->requests.erase(at);
  // A request made without done work simply goes away.
  if (request->done) request->done(answer);
  Retire(*impl, std::move(request));
  // The next request of the kind is raised at the next pass.
  MarkWorkPending(lib);
}

// Takes off the queue every request `drop` picks; their work is not done.
template <typename Pick>
void DropRequestsIf(TBrowserLib* lib, Pick drop) {
  TBrowserLibImpl* impl = LibImpl(lib);
  if (impl == nullptr) return;
  auto& requests = impl->requests;
  // stable_partition keeps the surviving requests at the front in their queue order; `gone` marks
  // the first request that was picked.
  auto gone = std::stable_partition(requests.begin(), requests.end(),
                                    [&](const auto& r) { return !drop(*r); });
  // Each picked entry is moved out, leaving null, before the erase. Retire keeps it alive if a
  // procedure may still be reading it. Neither `done` nor MarkWorkPending runs for dropped
  // requests.
  for (auto it = gone; it != requests.end(); ++it) Retire(*impl, std::move(*it));
  requests.erase(gone, requests.end());
}

}  // namespace

}  // namespace nfkit::app

// Points the record a procedure reads at this request's own strings and numbers. url, text, text2
// and data must be set before this call and left unchanged afterwards, because c_str() and data()
// pointers go stale when their strings change. Slots not listed, such as cookie confirm, leave the
// record untouched.
void PendingRequest::FillRecord() {
  switch (slot) {
    case TBROWSERLIB_SLOT_REQUEST_CONNECTION:
      record.connection = ConnectionRequest{window, url.c_str()};
      break;
    case TBROWSERLIB_SLOT_REQUEST_EX_SCHEME:
      record.exScheme = ExSchemeRequest{window, url.c_str()};
      break;
    case TBROWSERLIB_SLOT_REQUEST_AUTH:
      record.auth = HTTPAuthRequest{window, text.c_str(), url.c_str()};
      break;
    case TBROWSERLIB_SLOT_REQUEST_REDIRECT_CONFIRM:
      record.redirect =
          RedirectConfirmRequest{window, url.c_str(), text.c_str(), number, number2, number3};
      break;
    case TBROWSERLIB_SLOT_REQUEST_HISTORY_CONFIRM:
      record.history = HistoryConfirmRequest{window, number};
      break;
    case TBROWSERLIB_SLOT_REQUEST_SERVER_CERT_CONFIRM:
      record.cert = ServerCertConfirmRequest{window, failures, certs, url.c_str()};
      break;
    case TBROWSERLIB_SLOT_REQUEST_JS_ALERT:
    case TBROWSERLIB_SLOT_REQUEST_JS_CONFIRM:
      record.dialog = JSDialogRequest{window, text.c_str(), nullptr};
      break;
    case TBROWSERLIB_SLOT_REQUEST_JS_PROMPT:
      record.dialog = JSDialogRequest{window, text.c_str(), text2.c_str()};
      break;
    case TBROWSERLIB_SLOT_REQUEST_OPEN_WINDOW:
    case TBROWSERLIB_SLOT_REQUEST_CLOSE_WINDOW:
    case TBROWSERLIB_SLOT_REQUEST_DELETE_WINDOW:
      record.windowRequest = WindowRequest{window, url.c_str(), text.c_str(), 0};
      break;
    case TBROWSERLIB_SLOT_HELPER:
      // An empty text gives a null first field instead of a pointer to an empty string.
      record.helper = HelperRequest{text.empty() ? nullptr : text.c_str(), url.c_str(), 0, nullptr};
      break;
    case TBROWSERLIB_SLOT_HELPER_DATA:
      record.helperData =
          HelperDataRequest{number, static_cast<int32_t>(data.size()), data.data()};
      break;
    case TBROWSERLIB_SLOT_HELPER_DONE:
      record.helperDone = HelperDoneRequest{number, number2};
      break;
    default:
      break;
  }
}

namespace nfkit::app {

// This answer is used when a slot has no procedure, when the procedure refuses, or when queueing
// fails. Connection, history and cookie get 1; redirect gets 1 and keeps the mode the record
// offered; helper gets -1; helper data gets the full data length. Any other slot gets a
// default-constructed RequestAnswer.
RequestAnswer DefaultAnswer(const PendingRequest& request) {
  RequestAnswer answer;
  switch (request.slot) {
    case TBROWSERLIB_SLOT_REQUEST_CONNECTION:
    case TBROWSERLIB_SLOT_REQUEST_HISTORY_CONFIRM:
    case TBROWSERLIB_SLOT_REQUEST_COOKIE_CONFIRM:
      answer.value = 1;
      break;
    case TBROWSERLIB_SLOT_REQUEST_REDIRECT_CONFIRM:
      answer.value = 1;
      // Reads record.redirect, so FillRecord must already have run for a redirect request.
      answer.value2 = request.record.redirect.mode;
      break;
    case TBROWSERLIB_SLOT_HELPER:
      answer.value = -1;
      break;
    case TBROWSERLIB_SLOT_HELPER_DATA:
      answer.value = static_cast<int32_t>(request.data.size());
      break;
    default:
      // Ex-scheme: the kit handles it; log-in, certificate, confirm, prompt: no.
      break;
  }
  return answer;
}

KitPtr<PendingRequest> MakeRequest(int32_t slot, TBrowserWindow window, RequestDone done) {
  KitPtr<PendingRequest> request(New<PendingRequest>());
  if (!request) return request;
  request->slot = slot;
  request->window = window;
  request->done = std::move(done);
  return request;
}

void RaiseRequest(TBrowserLib* lib, KitPtr<PendingRequest> request) {
  TBrowserLibImpl* impl = LibImpl(lib);
  if (impl == nullptr || !request) return;
  // deque::push_back gives the strong guarantee, so when it throws, `request` still owns the
  // request and its done work can still run once.
  try {
    impl->requests.push_back(std::move(request));
  } catch (const std::bad_alloc&) {
    // No room to keep it: it gets the default answer now.
    if (request && request->done) request->done(DefaultAnswer(*request));
    return;
  }
  // Raising may call the application at once, so a procedure and even `done` can run before
  // RaiseRequest returns.
  RaiseRequests(lib);
}

bool RaiseRequests(TBrowserLib* lib) {
  TBrowserLibImpl* impl = LibImpl(lib);
  if (impl == nullptr) return false;
  bool raisedOne = false;
  // Searched again after every procedure: it may reply, and the reply's work may queue more.
  for (;;) {
    // Picks the oldest queued request whose slot has none raised. For example, with a queue of
    // [confirm A raised, confirm B, alert C], C is picked and B waits until A is finished.
    auto next = std::find_if(impl->requests.begin(), impl->requests.end(), [&](const auto& r) {
      return !r->raised && !SlotRaised(*impl, r->slot);
    });
    if (next == impl->requests.end()) return raisedOne;
    PendingRequest& request = **next;
    TBrowserLibRequestProc proc = SlotProc(lib, request.slot);
    if (proc == nullptr) {
      // Finish erases the request and runs its done work; the loop then searches again from the
      // start because the deque changed.
      Finish(lib, next, DefaultAnswer(request));
      continue;
    }
    // The flag is set before the call so that a reply made inside the procedure can find this
    // request.
    request.raised = true;
    raisedOne = true;
    // A reply inside the call frees the request: nothing of it is touched afterwards, unless it
    // is still there.
    PendingRequest* asked = &request;
    // While the count is above zero, Retire keeps finished requests alive, so the record passed
    // here stays readable even after the procedure replies.
    ++impl->requestProcedures;
    const int32_t taken = proc(lib, request.Record());
    --impl->requestProcedures;
    if (taken != NF_OK) {
      // The procedure could not take the request: it gets the default answer rather than wait
      // for a reply that will not come.
      auto still = std::find_if(impl->requests.begin(), impl->requests.end(),
                                [asked](const auto& r) { return r.get() == asked; });
      if (still != impl->requests.end() && (*still)->raised)
        Finish(lib, still, DefaultAnswer(**still));
    }
    // Kept records are freed only at the outermost level; nested calls leave them for it.
    if (impl->requestProcedures == 0) impl->retiredRequests.clear();
  }
}

// Walks the queue in order; RaiseRequests allows at most one raised request per slot, so the first
// match is the only one.
PendingRequest* RaisedRequest(TBrowserLib* lib, int32_t slot) {
  TBrowserLibImpl* impl = LibImpl(lib);
  if (impl == nullptr) return nullptr;
  for (auto& request : impl->requests) {
    if (request->raised && request->slot == slot) return request.get();
  }
  return nullptr;
}

int32_t Reply(TBrowserLib* lib, int32_t slot, const RequestAnswer& answer, const void* record) {
  TBrowserLibImpl* impl = LibImpl(lib);
  if (impl == nullptr) return NF_E_FAILED;
  auto at = std::find_if(impl->requests.begin(), impl->requests.end(), [slot](const auto& r) {
    return r->raised && r->slot == slot;
  });
  if (at == impl->requests.end()) return NF_E_FAILED;
  // Passing the record ties a reply to the exact request it was handed. A record left over from an
  // earlier request of the same slot fails instead of answering the newer one.
  if (record != nullptr && record != (*at)->Record()) return NF_E_FAILED;
  Finish(lib, at, answer);
  return NF_OK;
}

bool RequestsPending(TBrowserLib* lib, TBrowserWindow window) {
  TBrowserLibImpl* impl = LibImpl(lib);
  if (impl == nullptr) return false;
  return std::any_of(impl->requests.begin(), impl->requests.end(),
                     [window](const auto& r) { return r->window == window; });
}

void DropRequests(TBrowserLib* lib, TBrowserWindow window) {
  DropRequestsIf(lib, [window](const PendingRequest& r) { return r.window == window; });
}

void DropRequestsOfSlot(TBrowserLib* lib, int32_t slot) {
  DropRequestsIf(lib, [slot](const PendingRequest& r) { return r.slot == slot; });
}

// Schedules `work` as a zero-delay timer at the current tick. The id is shared into the closure
// because it is known only after Add returns. The timer erases its own id before running, so
// CancelDeferred never cancels a timer that already fired.
void Defer(TBrowserLib* lib, std::function<void()> work) {
  TNetFrontImpl* kit = RunningKit();
  TBrowserLibImpl* impl = LibImpl(lib);
  if (kit == nullptr || impl == nullptr) return;
  auto id = std::make_shared<int32_t>(0);
  *id = kit->timers.Add(slimGetTickCountPeer(), 0, [lib, id, work = std::move(work)] {
    LibImpl(lib)->deferred.erase(*id);
    work();
  });
  // An id of 0 means the timer was not added, so nothing is scheduled or recorded.
  if (*id == 0) return;
  try {
    impl->deferred.insert(*id);
  } catch (const std::bad_alloc&) {
    // A timer whose id cannot be recorded is cancelled, so every pending deferred job stays
    // cancellable.
    kit->timers.Cancel(*id);
    return;
  }
  MarkWorkPending(lib);
}

void CancelDeferred(TBrowserLib* lib) {
  TNetFrontImpl* kit = RunningKit();
  TBrowserLibImpl* impl = LibImpl(lib);
  if (kit == nullptr || impl == nullptr) return;
  for (int32_t id : impl->deferred) kit->timers.Cancel(id);
  impl->deferred.clear();
}

}  // namespace nfkit::app

using nfkit::app::Reply;

namespace {

// Packs the two numeric answer fields and leaves the rest of RequestAnswer at its defaults.
RequestAnswer Value(int32_t value, int32_t value2 = 0) {
  RequestAnswer answer;
  answer.value = value;
  answer.value2 = value2;
  return answer;
}

}  // namespace

extern "C" {

int32_t TBrowserLib_ReplyRequestConnection(TBrowserLib* lib, int32_t allow) {
  return Reply(lib, TBROWSERLIB_SLOT_REQUEST_CONNECTION, Value(allow));
}

int32_t TBrowserLib_ReplyRequestExScheme(TBrowserLib* lib, int32_t taken) {
  return Reply(lib, TBROWSERLIB_SLOT_REQUEST_EX_SCHEME, Value(taken));
}

// Null user or password becomes an empty string. If a copy runs out of memory, the reply turns
// into a refusal (0) with no text, but it still ends the request. The last argument is ignored.
int32_t TBrowserLib_ReplyRequestAuth(TBrowserLib* lib, int32_t ok, const char* user,
                                     const char* password, int32_t userFlag, int32_t) {
  RequestAnswer answer = Value(ok, userFlag);
  try {
    answer.text = user == nullptr ? "" : user;
    answer.text2 = password == nullptr ? "" : password;
  } catch (const std::bad_alloc&) {
    answer = Value(0);
  }
  return Reply(lib, TBROWSERLIB_SLOT_REQUEST_AUTH, answer);
}

int32_t TBrowserLib_ReplyRequestRedirectConfirm(TBrowserLib* lib, int32_t follow, int32_t mode) {
  return Reply(lib, TBROWSERLIB_SLOT_REQUEST_REDIRECT_CONFIRM, Value(follow, mode));
}

int32_t TBrowserLib_ReplyRequestCookieConfirm(TBrowserLib* lib, int32_t accept) {
  return Reply(lib, TBROWSERLIB_SLOT_REQUEST_COOKIE_CONFIRM, Value(accept));
}

// The window must match the raised history request; on a mismatch, that request stays raised.
int32_t TBrowserLib_ReplyRequestHistoryBackForwConfirm(TBrowserLib* lib, TBrowserWindow window,
                                                       int32_t go) {
  PendingRequest* request =
      nfkit::app::RaisedRequest(lib, TBROWSERLIB_SLOT_REQUEST_HISTORY_CONFIRM);
  if (request == nullptr || request->window != window) return NF_E_FAILED;
  return Reply(lib, TBROWSERLIB_SLOT_REQUEST_HISTORY_CONFIRM, Value(go));
}

// The trailing flags argument is ignored.
int32_t TBrowserLib_ReplyRequestServerCertConfirm(TBrowserLib* lib, int32_t accept, uint32_t) {
  return Reply(lib, TBROWSERLIB_SLOT_REQUEST_SERVER_CERT_CONFIRM, Value(accept));
}

int32_t TBrowserLib_ReplyRequestClientCertSelect(TBrowserLib* lib, int32_t index) {
  return Reply(lib, TBROWSERLIB_SLOT_REQUEST_CLIENT_CERT_SELECT, Value(index));
}

// An alert always answers 1.
int32_t TBrowserLib_ReplyRequestJSAlert(TBrowserLib* lib) {
  return Reply(lib, TBROWSERLIB_SLOT_REQUEST_JS_ALERT, Value(1));
}

int32_t TBrowserLib_ReplyRequestJSConfirm(TBrowserLib* lib, int32_t result) {
  return Reply(lib, TBROWSERLIB_SLOT_REQUEST_JS_CONFIRM, Value(result));
}

int32_t TBrowserLib_ReplyRequestJSPrompt(TBrowserLib* lib, int32_t result, const char* text) {
  RequestAnswer answer = Value(result);
  // Text is carried only with a nonzero result. A nonzero result with null text still sets
  // hasText, with empty text.
  answer.hasText = result != 0;
  try {
    if (answer.hasText && text != nullptr) answer.text = text;
  } catch (const std::bad_alloc&) {
    answer = Value(0);
  }
  return Reply(lib, TBROWSERLIB_SLOT_REQUEST_JS_PROMPT, answer);
}

// The kit raises neither form posts nor HTTP sends nor these notifications as requests: their
// replies find nothing pending.
int32_t TBrowserLib_ReplyRequestPost(TBrowserLib*, int32_t) { return NF_E_FAILED; }
int32_t TBrowserLib_ReplyRequestSendHTTPRequest(TBrowserLib*, int32_t) { return NF_E_FAILED; }
int32_t TBrowserLib_ReplyNotifyInputFormatError(TBrowserLib*, void*) { return NF_E_FAILED; }
int32_t TBrowserLib_ReplyNotifyXMLSAXError(TBrowserLib*, void*) { return NF_E_FAILED; }
int32_t TBrowserLib_ReplyNotifyPaneState(TBrowserLib*, void*) { return NF_E_FAILED; }
int32_t TBrowserLib_ReplyNotifyWindowState(TBrowserLib*, void*) { return NF_E_FAILED; }
int32_t TBrowserLib_ReplyNotifyFrameSetState(TBrowserLib*, void*) { return NF_E_FAILED; }
int32_t TBrowserLib_ReplyNotifyContentState(TBrowserLib*, void*) { return NF_E_FAILED; }
int32_t TBrowserLib_ReplyNotifyStreamState(TBrowserLib*, void*) { return NF_E_FAILED; }
int32_t TBrowserLib_ReplyNotifyChangeBrowsingMode(TBrowserLib*, void*) { return NF_E_FAILED; }

}  // extern "C"
