// The certificate list behind TCertList (nf_net.h): the roots a library trusts, each kept with its
// own copy of the DER bytes. The connections read it; the application fills it.
#pragma once

#include <stdint.h>

#include <vector>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/include/app/nf_net.h"

struct TCertList {
  using Der = std::vector<uint8_t, nfkit::KitAllocator<uint8_t>>;
  struct Entry {
    TCertEntry entry;
    Der der;
  };
  std::vector<Entry> entries;
};
