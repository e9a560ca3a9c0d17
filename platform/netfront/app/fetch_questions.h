// The loader's questions to a fetch of a window's page (a redirect to follow, a log-in, a server
// certificate that did not verify) become the library's requests; the fetch waits for the reply.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/app/nf_browser.h"
#include "platform/netfront/net/fetch.h"

namespace nfkit::app {

// A fetch client of a window whose questions go to the application.
class AskingFetchClient : public net::FetchClient {
 public:
  AskingFetchClient(TBrowserLib* lib, TBrowserWindow window) : lib_(lib), window_(window) {}

  net::Decision OnRedirect(const net::FetchRedirect& redirect,
                           const net::FetchAnswerRef& later) override;
  net::Decision OnLogin(const net::LoginChallenge& challenge,
                        const net::FetchAnswerRef& later) override;
  net::Decision OnServerCertificate(const net::CertificateQuestion& question,
                                    const net::FetchAnswerRef& later) override;
  // What the page takes of a body lives on the kit heap: no body may outgrow its limit.
  int64_t MaxBodyBytes() const override;

 private:
  TBrowserLib* lib_;
  TBrowserWindow window_;
};

}  // namespace nfkit::app
