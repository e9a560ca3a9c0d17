/*
 * Turns the loader's three questions during a window's fetch into library requests raised to the
 * application: whether to follow a redirect, which log-in to give, and whether to accept a server
 * certificate that did not verify. Each request is built with MakeRequest, its fields are filled,
 * FillRecord is called, and RaiseRequest then takes ownership of it. The method returns kHold, and
 * the fetch waits until the request's answer callback calls the held FetchAnswerRef. When no
 * procedure is installed for the slot, or the request cannot be made, a redirect goes on while a
 * log-in or a certificate stops. TBrowserLib_MakeHTTPAuthInfo answers a log-in from the library's
 * stored logins instead.
 */
#include "platform/netfront/app/fetch_questions.h"

#include "platform/netfront/app/requests.h"
#include "platform/netfront/app/records.h"
#include "platform/netfront/base/url.h"

namespace nfkit::app {
namespace {

// True only when the application installed a callback table and put a procedure in `slot`. Each
// question checks this first, so a question with nobody to ask gets its default decision at once.
bool HasProc(TBrowserLib* lib, int32_t slot) {
  return lib->callBacks != nullptr && lib->callBacks->procs[slot] != nullptr;
}

// Whether two addresses lie on the same scheme, host and port.
bool SameSite(const std::string& a, const std::string& b) {
  std::optional<url::Parts> x = url::Split(a);
  std::optional<url::Parts> y = url::Split(b);
  // An address that Split cannot parse never counts as the same site, so a redirect to or from it
  // is marked as leaving the site.
  return x && y && x->scheme == y->scheme && x->host == y->host && x->port == y->port;
}

}  // namespace

// Gives the kit heap's limit when there is one; a limit of zero or less gives -1 rather than a
// bound of zero.
int64_t AskingFetchClient::MaxBodyBytes() const {
  const int64_t limit = Heap::Kit().Limit();
  return limit > 0 ? limit : -1;
}

net::Decision AskingFetchClient::OnRedirect(const net::FetchRedirect& redirect,
                                            const net::FetchAnswerRef& later) {
  // With no confirm procedure the redirect is followed without asking.
  if (!HasProc(lib_, TBROWSERLIB_SLOT_REQUEST_REDIRECT_CONFIRM)) return net::Decision::kGoOn;
  // The answer callback keeps its own copy of `later`, so the held fetch can still be answered
  // after this call returns. Only an answer value of 1 follows the redirect; any other value
  // refuses it.
  KitPtr<PendingRequest> request =
      MakeRequest(TBROWSERLIB_SLOT_REQUEST_REDIRECT_CONFIRM, window_,
                  [later](const RequestAnswer& answer) { later->Answer(answer.value == 1); });
  // A failure to make or fill the request falls back to following the redirect, the same as when
  // nobody can be asked.
  if (!request) return net::Decision::kGoOn;
  try {
    request->url = redirect.from;
    request->text = redirect.to;
  } catch (const std::bad_alloc&) {
    return net::Decision::kGoOn;
  }
  // number carries the redirect's status and number2 is 1 when the redirect leaves the scheme,
  // host and port it came from. For example, http to https on the same host gives 1. number3 is
  // always 0.
  request->number = redirect.status;
  request->number2 = SameSite(redirect.from, redirect.to) ? 0 : 1;
  request->number3 = 0;
  request->FillRecord();
  RaiseRequest(lib_, std::move(request));
  // kHold makes the loader wait for later->Answer instead of deciding now.
  return net::Decision::kHold;
}

net::Decision AskingFetchClient::OnLogin(const net::LoginChallenge& challenge,
                                         const net::FetchAnswerRef& later) {
  // A log-in that nobody can be asked about stops the fetch, unlike a redirect.
  if (!HasProc(lib_, TBROWSERLIB_SLOT_REQUEST_AUTH)) return net::Decision::kStop;
  KitPtr<PendingRequest> request =
      MakeRequest(TBROWSERLIB_SLOT_REQUEST_AUTH, window_, [later](const RequestAnswer& answer) {
        // Any nonzero answer value accepts; the answer's two texts are passed on as they came.
        later->AnswerLogin(answer.value != 0, answer.text, answer.text2);
      });
  if (!request) return net::Decision::kStop;
  try {
    request->url = challenge.url;
    request->text = challenge.realm;
  } catch (const std::bad_alloc&) {
    return net::Decision::kStop;
  }
  request->FillRecord();
  RaiseRequest(lib_, std::move(request));
  return net::Decision::kHold;
}

net::Decision AskingFetchClient::OnServerCertificate(const net::CertificateQuestion& question,
                                                     const net::FetchAnswerRef& later) {
  if (!HasProc(lib_, TBROWSERLIB_SLOT_REQUEST_SERVER_CERT_CONFIRM)) return net::Decision::kStop;
  // The chain is copied into a kit-allocated list; a failure at any point stops the fetch.
  KitPtr<TCertList> chain(New<TCertList>());
  if (!chain) return net::Decision::kStop;
  try {
    for (const std::string& der : question.chain) {
      TCertList::Entry entry{};
      entry.der.assign(der.begin(), der.end());
      chain->entries.push_back(std::move(entry));
    }
  } catch (const std::bad_alloc&) {
    return net::Decision::kStop;
  }
  // This runs in a second pass, once the list no longer grows, so each TCertEntry points at the
  // der buffer of the entry it sits in.
  for (TCertList::Entry& entry : chain->entries) {
    entry.entry = TCertEntry{TCERT_ENTRY_DER, entry.der.data(),
                             static_cast<int32_t>(entry.der.size())};
  }
  // The raw pointer goes into the request record. Ownership passes to a shared_ptr that the answer
  // callback captures, so KitDeleter frees the list when the last copy of that callback goes.
  TCertList* list = chain.get();
  // The list lives as long as the request: its work owns it.
  std::shared_ptr<TCertList> owned(chain.release(), KitDeleter());
  KitPtr<PendingRequest> request =
      MakeRequest(TBROWSERLIB_SLOT_REQUEST_SERVER_CERT_CONFIRM, window_,
                  [later, owned](const RequestAnswer& answer) { later->Answer(answer.value == 1); });
  // If the request cannot be made, the list is freed as `owned` leaves scope.
  if (!request) return net::Decision::kStop;
  try {
    request->url = question.url;
  } catch (const std::bad_alloc&) {
    return net::Decision::kStop;
  }
  // certs points at the list that the callback's copy of `owned` keeps alive.
  request->failures = question.failures;
  request->certs = list;
  request->FillRecord();
  RaiseRequest(lib_, std::move(request));
  return net::Decision::kHold;
}

}  // namespace nfkit::app

// Looks up a stored log-in for url and realm, searching a null realm as the empty one. Every
// non-null out pointer is cleared first, so each failure returns 0. On success it returns 1 and
// hands the caller three new strings, with extra always empty.
extern "C" int32_t TBrowserLib_MakeHTTPAuthInfo(TBrowserLib* lib, const char* url,
                                                const char* realm, TString** user,
                                                TString** password, TString** extra) {
  TString** outs[] = {user, password, extra};
  for (TString** out : outs) {
    if (out != nullptr) *out = nullptr;
  }
  TBrowserLibImpl* impl = nfkit::app::LibImpl(lib);
  if (impl == nullptr || url == nullptr || user == nullptr || password == nullptr ||
      extra == nullptr) {
    return 0;
  }
  std::optional<nfkit::store::Login> login = impl->logins.Find(url, realm == nullptr ? "" : realm);
  if (!login) return 0;
  *user = String_NewCS(login->user.c_str());
  *password = String_NewCS(login->password.c_str());
  *extra = String_New();
  // If any of the three strings could not be made, all three are deleted and cleared together, so
  // the caller never gets a partial set.
  if (*user == nullptr || *password == nullptr || *extra == nullptr) {
    for (TString** out : outs) {
      String_Delete(*out);
      *out = nullptr;
    }
    return 0;
  }
  return 1;
}
