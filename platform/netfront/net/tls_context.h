// The TLS settings every HTTPS connection of one loader shares: an OpenSSL client context whose
// only trusted roots are the entries of the kit's certificate database (never the system's).
// The context is made again when the database's entries have changed; connections made before
// keep the context they started with.
//
//   TlsContext tls;
//   bool noMemory = false;
//   SSL_CTX* context = tls.Get(roots, &noMemory);   // null: no memory, or the engine failed
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/include/app/nf_net.h"

typedef struct ssl_ctx_st SSL_CTX;

namespace nfkit::net {

class TlsContext {
 public:
  TlsContext() = default;
  ~TlsContext();
  TlsContext(const TlsContext&) = delete;
  TlsContext& operator=(const TlsContext&) = delete;

  // The context trusting the DER entries of `roots` (null: no root at all), or null, with
  // *noMemory set when the kit heap had no room for it.
  SSL_CTX* Get(const TCertList* roots, bool* noMemory);

 private:
  struct Entry {
    const uint8_t* data;
    int32_t length;
    bool operator==(const Entry&) const = default;
  };
  static std::vector<Entry> EntriesOf(const TCertList* roots);
  SSL_CTX* Make(const TCertList* roots);

  SSL_CTX* context_ = nullptr;
  std::vector<Entry> made_;  // the entries the context was made from
  Reservation memory_;
};

}  // namespace nfkit::net
