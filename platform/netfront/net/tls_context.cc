/*
 * Builds and caches one OpenSSL client context whose trust store holds only the DER roots of a
 * TCertList, reserving kit heap for it first. Get compares the list's entries with those the
 * cached context was made from and remakes the context only when they differ. Make sets a TLS 1.2
 * floor, turns session reuse off, and routes certificate checks to TlsConnection::VerifyChain.
 */
#include "platform/netfront/net/tls_context.h"

#include <openssl/ssl.h>
#include <openssl/x509.h>

#include "platform/netfront/net/tls_connection.h"

namespace nfkit::net {
namespace {

// What OpenSSL holds for a context beside its roots, and for each root, on the kit heap.
constexpr int64_t kContextBytes = 16 * 1024;
// Two roots of 1000 bytes each reserve 16384 + 2 × 3 × 1000 = 22384 bytes.
constexpr int64_t kBytesPerRootByte = 3;

}  // namespace

TlsContext::~TlsContext() { SSL_CTX_free(context_); }

// Entries compare by pointer and length, not content, so the same bytes at a new address count as
// a change; null entries are skipped.
std::vector<TlsContext::Entry> TlsContext::EntriesOf(const TCertList* roots) {
  std::vector<Entry> entries;
  const int32_t count = TCertList_Length(roots);
  for (int32_t i = 0; i < count; ++i) {
    const TCertEntry* entry = TCertList_Entry(roots, i);
    if (entry != nullptr) entries.push_back({entry->data, entry->length});
  }
  return entries;
}

SSL_CTX* TlsContext::Get(const TCertList* roots, bool* noMemory) {
  std::vector<Entry> entries = EntriesOf(roots);
  if (context_ != nullptr && entries == made_) return context_;
  SSL_CTX_free(context_);
  context_ = nullptr;
  made_.clear();
  // The old reservation is released first so it does not count against the new one.
  memory_.Resize(0);
  int64_t bytes = kContextBytes;
  for (const Entry& entry : entries) bytes += kBytesPerRootByte * entry.length;
  if (!memory_.Resize(bytes)) {
    *noMemory = true;
    return nullptr;
  }
  context_ = Make(roots);
  if (context_ == nullptr) {
    // made_ stays empty, so the next Get tries again.
    memory_.Resize(0);
    return nullptr;
  }
  made_ = std::move(entries);
  return context_;
}

SSL_CTX* TlsContext::Make(const TCertList* roots) {
  SSL_CTX* context = SSL_CTX_new(TLS_client_method());
  if (context == nullptr) return nullptr;
  SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
  // Nothing is remembered from one connection to the next: every connection verifies anew.
  SSL_CTX_set_session_cache_mode(context, SSL_SESS_CACHE_OFF);
  SSL_CTX_set_options(context, SSL_OP_NO_TICKET);
  SSL_CTX_set_mode(context, SSL_MODE_RELEASE_BUFFERS);
  // With SSL_VERIFY_PEER, a refusal from the verify callback aborts the handshake.
  SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
  SSL_CTX_set_cert_verify_callback(context, TlsConnection::VerifyChain, nullptr);
  X509_STORE* store = SSL_CTX_get_cert_store(context);
  const int32_t count = TCertList_Length(roots);
  for (int32_t i = 0; i < count; ++i) {
    const TCertEntry* entry = TCertList_Entry(roots, i);
    if (entry == nullptr || entry->data == nullptr || entry->length <= 0) continue;
    const unsigned char* at = entry->data;
    X509* root = d2i_X509(nullptr, &at, entry->length);
    if (root == nullptr) continue;  // the database takes only whole certificates; skip any other
    // The store keeps its own reference, so the local one is freed.
    X509_STORE_add_cert(store, root);
    X509_free(root);
  }
  return context;
}

}  // namespace nfkit::net
