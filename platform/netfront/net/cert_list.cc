/*
 * C entry points over a TCertList: its length, its entries by index, and the import of a DER
 * certificate. An import keeps the certificate only when OpenSSL parses it whole and the same
 * bytes are not in the list already.
 */
#include "platform/netfront/net/cert_list.h"

#include <openssl/x509.h>

#include <algorithm>
#include <new>

extern "C" {

int32_t TCertList_Length(const TCertList* list) {
  return list == nullptr ? 0 : static_cast<int32_t>(list->entries.size());
}

const TCertEntry* TCertList_Entry(const TCertList* list, int32_t index) {
  // A negative or out-of-range index gives null. The pointer points into the vector, so a later
  // import that grows the list moves the entry it points to.
  if (list == nullptr || index < 0 || index >= TCertList_Length(list)) return nullptr;
  return &list->entries[static_cast<size_t>(index)].entry;
}

int32_t TCertList_ImportCert(TCertList* list, const TSlimX509CertificateInfo* certificate,
                             int32_t) {
  if (list == nullptr || certificate == nullptr || certificate->der == nullptr ||
      certificate->length <= 0) {
    return NF_E_FAILED;
  }
  // Only a whole, readable certificate goes in.
  const unsigned char* at = certificate->der;
  X509* parsed = d2i_X509(nullptr, &at, certificate->length);
  // d2i_X509 moves `at` past the bytes it read, so trailing bytes after one certificate leave it
  // short of the end and the import fails.
  bool whole = parsed != nullptr && at == certificate->der + certificate->length;
  X509_free(parsed);
  if (!whole) return NF_E_FAILED;

  const uint8_t* end = certificate->der + certificate->length;
  for (const TCertList::Entry& entry : list->entries) {
    // A byte-for-byte equal certificate already in the list counts as imported: NF_OK, with no
    // second entry.
    if (std::equal(entry.der.begin(), entry.der.end(), certificate->der, end)) return NF_OK;
  }
  try {
    list->entries.push_back(
        TCertList::Entry{TCertEntry{TCERT_ENTRY_DER, nullptr, certificate->length},
                         TCertList::Der(certificate->der, end)});
  } catch (const std::bad_alloc&) {
    return NF_E_NOMEMORY;
  }
  // The entries' data point into their own copies, which moved when the list grew.
  for (TCertList::Entry& entry : list->entries) entry.entry.data = entry.der.data();
  return NF_OK;
}

}  // extern "C"
