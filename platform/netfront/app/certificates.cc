// The certificate database: the roots the kit trusts, each kept with its DER bytes.
#include "platform/netfront/app/records.h"
#include "platform/netfront/app/test_switches.h"

using nfkit::app::LibImpl;

extern "C" {

TCertList* TBrowserLib_OpenCertDB(TBrowserLib* lib) {
  TBrowserLibImpl* impl = LibImpl(lib);
  if (impl == nullptr || nfkit::app::TakeTestFailure(NETFRONT_FAIL_OPEN_CERT_DB)) return nullptr;
  return &impl->certs;
}

void TBrowserLib_CloseCertDB(TBrowserLib*, TCertList*) {}

}  // extern "C"
