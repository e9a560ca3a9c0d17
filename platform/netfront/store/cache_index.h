// The HTTP cache's index file: what each cached response was and where its body lies.
//
// Binary, little-endian: "NFHC", a version word, then one record after the other, oldest use
// first. A record is its payload's length (4 bytes), the payload, and the CRC-32 of the payload.
// The payload holds the body's slot, the times, the body's size (8 bytes) and CRC-32, the
// status, and strings (a 4-byte length, then the bytes): address, reason, type, charset, and the
// headers as a count followed by names and values.
//
// A record whose checksum or fields do not hold is dropped and reading goes on with the next;
// a length that runs past the file ends the reading. Nothing read is trusted further than the
// bounds below; the body is checked again against its size and checksum before it is served.
#pragma once

#include <stdint.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/netfront/http/message.h"

namespace nfkit::store {

inline constexpr uint32_t kCacheSlotLimit = 1u << 16;      // body files "httpcache_<slot>.bin"
inline constexpr uint32_t kCacheRecordLimit = 256u << 10;  // bytes of one record's payload
inline constexpr size_t kCacheUrlLimit = 16u << 10;        // longer addresses are not cached

struct CacheRecord {
  std::string url;          // without its fragment
  uint32_t slot = 0;        // the body file's number
  int64_t storedAt = 0;     // seconds since 1970 UTC when the response (or its 304) came
  int64_t freshUntil = 0;   // see FreshUntil
  uint64_t bodySize = 0;
  uint32_t bodyCrc = 0;
  int32_t status = 0;
  std::string reason;
  std::string mimeType;
  std::string charset;
  net::HeaderList headers;

  // What the entry counts against the cache's size limit: its body and the text kept with it.
  int64_t Size() const;
};

// The CRC-32 of zlib, which the index keeps for each record and each body.
uint32_t Crc32(std::string_view bytes);

// The file's first bytes.
std::string CacheIndexHeader();
// Appends the record as the file holds it; false, and nothing appended, for a record past the
// bounds (an address or a payload too long).
bool AppendCacheRecord(const CacheRecord& record, std::string* out);

struct DecodedIndex {
  std::vector<CacheRecord> records;  // in file order; addresses and slots each appear once
  bool damaged = false;              // something was dropped: bodies may be left over
};
DecodedIndex DecodeCacheIndex(std::string_view bytes);

}  // namespace nfkit::store
