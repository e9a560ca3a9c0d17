// Certificates made at test time with OpenSSL, so that no key is ever committed: a certificate
// authority, server certificates it signs, and self-signed ones. Keys are EC P-256.
//
//   TestCertificate ca = MakeTestAuthority("Test CA");
//   TestCertificate server = MakeServerCertificate("127.0.0.1", {"IP:127.0.0.1"}, &ca);
//   HttpServer https(HttpServer::Tls{server.certificatePem, server.keyPem});
//   client trusts ca.der
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

namespace tessar::testing {

struct TestCertificate {
  std::string certificatePem;
  std::string keyPem;
  std::vector<uint8_t> der;  // the certificate
};

// A certificate authority named `name`, valid from a day ago for 30 days.
TestCertificate MakeTestAuthority(const std::string& name);

// A server certificate with the common name and the subject alternative names
// ("IP:127.0.0.1", "DNS:localhost"), signed by `issuer` (null: by itself), valid from
// `validFromDays` to `validToDays` days after now (negative: before now).
TestCertificate MakeServerCertificate(const std::string& commonName,
                                      const std::vector<std::string>& altNames,
                                      const TestCertificate* issuer, int validFromDays = -1,
                                      int validToDays = 30);

}  // namespace tessar::testing
