// Feeds arbitrary bytes to the cache index reader, then writes every record it kept and reads
// them again: the same records must come back, none dropped.
#include <stddef.h>
#include <stdint.h>

#include <string_view>

#include "platform/netfront/store/cache_index.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace nfkit::store;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  DecodedIndex index = DecodeCacheIndex(bytes);
  std::string again = CacheIndexHeader();
  for (const CacheRecord& record : index.records) {
    Check(record.slot < kCacheSlotLimit && record.Size() >= 0);
    Check(AppendCacheRecord(record, &again));
  }
  DecodedIndex back = DecodeCacheIndex(again);
  Check(!back.damaged && back.records.size() == index.records.size());
  for (size_t i = 0; i < back.records.size(); ++i) {
    Check(back.records[i].url == index.records[i].url &&
          back.records[i].bodySize == index.records[i].bodySize &&
          back.records[i].headers.size() == index.records[i].headers.size());
  }
  return 0;
}
