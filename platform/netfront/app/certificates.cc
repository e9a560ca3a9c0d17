// The certificate database: the roots the kit trusts, each kept with its DER bytes.
#include <vector>

#include "platform/netfront/app/records.h"
#include "platform/netfront/app/test_switches.h"

namespace nfkit::app {
namespace {

std::vector<std::vector<uint8_t>>& TestRoots() {
  static std::vector<std::vector<uint8_t>> roots;
  return roots;
}

}  // namespace

int32_t AddTestRoot(const uint8_t* der, int32_t length) {
  if (der == nullptr || length <= 0) return NF_E_FAILED;
  TSlimX509CertificateInfo info{der, length};
  // Only what the database takes is kept for libraries to come.
  TCertList probe;
  if (TCertList_ImportCert(&probe, &info, 0) != NF_OK) return NF_E_FAILED;
  TestRoots().emplace_back(der, der + length);
  if (TNetFrontImpl* kit = RunningKit()) {
    for (TBrowserLib* lib = kit->record->libraries; lib != nullptr; lib = lib->next)
      TCertList_ImportCert(&lib->impl->certs, &info, 0);
  }
  return NF_OK;
}

void ImportTestRoots(TCertList* list) {
  for (const std::vector<uint8_t>& root : TestRoots()) {
    TSlimX509CertificateInfo info{root.data(), static_cast<int32_t>(root.size())};
    TCertList_ImportCert(list, &info, 0);
  }
}

void ForgetTestRoots() { TestRoots().clear(); }

}  // namespace nfkit::app

using nfkit::app::LibImpl;

extern "C" {

TCertList* TBrowserLib_OpenCertDB(TBrowserLib* lib) {
  TBrowserLibImpl* impl = LibImpl(lib);
  if (impl == nullptr || nfkit::app::TakeTestFailure(NETFRONT_FAIL_OPEN_CERT_DB)) return nullptr;
  return &impl->certs;
}

void TBrowserLib_CloseCertDB(TBrowserLib*, TCertList*) {}

}  // extern "C"
