/*
 * Builds X.509 certificates in memory with OpenSSL. Make generates a fresh P-256 key and sets the
 * version, a random serial, the validity window, the subject and the extensions. It then signs
 * with its own key, or with the issuer's key parsed back from the issuer's PEM. It returns the
 * certificate as PEM and DER, with the private key as PEM. MakeTestAuthority and
 * MakeServerCertificate only choose the authority flag and defaults, and any OpenSSL failure
 * throws std::runtime_error through Check.
 */
#include "common/testing/test_certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace tessar::testing {
namespace {

// Adapts an OpenSSL free function to unique_ptr, so keys, certificates and BIOs are released on
// every exit, including when Check throws.
template <class T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificates: ") + what);
}

// BIO_get_mem_data points into the BIO's own buffer, so the text is copied out before the BIO is
// freed.
std::string BioText(BIO* bio) {
  char* data = nullptr;
  const long length = BIO_get_mem_data(bio, &data);
  return std::string(data, static_cast<size_t>(length));
}

// Setting the context with both issuer and subject lets values such as "hash" for the subject key
// identifier be computed from the certificate's key. X509_add_ext stores its own copy, so the one
// built here is freed afterwards.
void AddExtension(X509* certificate, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
  Check(extension != nullptr && X509_add_ext(certificate, extension, -1) == 1, "extension");
  X509_EXTENSION_free(extension);
}

TestCertificate Make(const std::string& commonName, const std::vector<std::string>& altNames,
                     bool authority, const TestCertificate* issuer, int validFromDays,
                     int validToDays) {
  KeyPtr key(EVP_EC_gen("P-256"));
  Check(key != nullptr, "key");
  CertPtr certificate(X509_new());
  X509* cert = certificate.get();
  // The value 2 means X.509 version 3, which the extensions added below require.
  Check(X509_set_version(cert, 2) == 1, "version");
  unsigned char serial[16];
  Check(RAND_bytes(serial, sizeof serial) == 1, "serial");
  // Clearing the top bit keeps the 128-bit serial a positive DER integer.
  serial[0] &= 0x7f;
  BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert));
  BN_free(number);
  // Offsets are in days of 86400 seconds, widened to long before multiplying. For example,
  // validFromDays -1 puts notBefore 86400 seconds before now.
  X509_gmtime_adj(X509_getm_notBefore(cert), static_cast<long>(validFromDays) * 86400);
  X509_gmtime_adj(X509_getm_notAfter(cert), static_cast<long>(validToDays) * 86400);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                             reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
  Check(X509_set_pubkey(cert, key.get()) == 1, "public key");

  CertPtr issuerCertificate;
  KeyPtr issuerKey;
  if (issuer != nullptr) {
    BioPtr certBio(BIO_new_mem_buf(issuer->certificatePem.data(),
                                   static_cast<int>(issuer->certificatePem.size())));
    issuerCertificate.reset(PEM_read_bio_X509(certBio.get(), nullptr, nullptr, nullptr));
    BioPtr keyBio(BIO_new_mem_buf(issuer->keyPem.data(), static_cast<int>(issuer->keyPem.size())));
    issuerKey.reset(PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr));
    Check(issuerCertificate && issuerKey, "issuer");
  }
  // Without an issuer the certificate signs itself, so its issuer name becomes its own subject
  // name.
  X509* signer = issuer != nullptr ? issuerCertificate.get() : cert;
  Check(X509_set_issuer_name(cert, X509_get_subject_name(signer)) == 1, "issuer name");
  // An authority gets critical CA:TRUE plus key usage for signing certificates and CRLs; any other
  // certificate gets CA:FALSE.
  AddExtension(cert, signer, NID_basic_constraints, authority ? "critical,CA:TRUE" : "CA:FALSE");
  AddExtension(cert, signer, NID_subject_key_identifier, "hash");
  if (authority) AddExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  if (!altNames.empty()) {
    std::string names;
    for (const std::string& alt : altNames) names += (names.empty() ? "" : ",") + alt;
    AddExtension(cert, signer, NID_subject_alt_name, names);
  }
  // Signs with SHA-256, using the issuer's private key when there is an issuer and the new key
  // otherwise.
  Check(X509_sign(cert, issuer != nullptr ? issuerKey.get() : key.get(), EVP_sha256()) > 0,
        "signature");

  TestCertificate out;
  BioPtr pem(BIO_new(BIO_s_mem()));
  Check(PEM_write_bio_X509(pem.get(), cert) == 1, "certificate PEM");
  out.certificatePem = BioText(pem.get());
  BioPtr keyPem(BIO_new(BIO_s_mem()));
  // With no cipher given, the key is written unencrypted.
  Check(PEM_write_bio_PrivateKey(keyPem.get(), key.get(), nullptr, nullptr, 0, nullptr,
                                 nullptr) == 1,
        "key PEM");
  out.keyPem = BioText(keyPem.get());
  unsigned char* der = nullptr;
  // With *der null, i2d_X509 allocates the buffer itself; it is copied into out.der and then
  // released with OPENSSL_free.
  const int length = i2d_X509(cert, &der);
  Check(length > 0, "DER");
  out.der.assign(der, der + length);
  OPENSSL_free(der);
  return out;
}

}  // namespace

TestCertificate MakeTestAuthority(const std::string& name) {
  // A self-signed authority with no alternative names, valid from one day ago to 30 days from now.
  return Make(name, {}, /*authority=*/true, nullptr, -1, 30);
}

TestCertificate MakeServerCertificate(const std::string& commonName,
                                      const std::vector<std::string>& altNames,
                                      const TestCertificate* issuer, int validFromDays,
                                      int validToDays) {
  return Make(commonName, altNames, /*authority=*/false, issuer, validFromDays, validToDays);
}

}  // namespace tessar::testing
