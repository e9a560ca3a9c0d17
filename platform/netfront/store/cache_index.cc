/*
 * Writes and reads the cache index. AppendCacheRecord packs a record's fields into a payload and
 * frames it with the payload's length and CRC-32. DecodeCacheIndex walks the frames after
 * CacheIndexHeader's bytes, checks each checksum, and hands the payload to ReadPayload, which
 * reads the fields back through Reader in the same order. Both sides must list fields in the same
 * order and width, or no record decodes. Decoding skips a bad record but stops at a length it
 * cannot use, and marks the index damaged in both cases.
 */
#include "platform/netfront/store/cache_index.h"

#include <zlib.h>

#include <algorithm>
#include <unordered_set>

namespace nfkit::store {
namespace {

constexpr std::string_view kMagic = "NFHC";
constexpr uint32_t kVersion = 1;
constexpr uint32_t kHeaderLimit = 1024;  // headers kept with one response

// Little-endian: byte i is the value shifted right by 8*i and cut to its low eight bits by the
// cast, so 0x01020304 is written 04 03 02 01.
void PutU32(uint32_t value, std::string* out) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>(value >> (8 * i)));
}
void PutU64(uint64_t value, std::string* out) {
  for (int i = 0; i < 8; ++i) out->push_back(static_cast<char>(value >> (8 * i)));
}
void PutString(std::string_view text, std::string* out) {
  PutU32(static_cast<uint32_t>(text.size()), out);
  out->append(text);
}

// Reads fields off the front of a payload; every read checks what is left first.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : rest_(bytes) {}

  bool U32(uint32_t* value) {
    uint64_t wide;
    if (!Little(4, &wide)) return false;
    *value = static_cast<uint32_t>(wide);
    return true;
  }
  bool U64(uint64_t* value) { return Little(8, value); }
  bool I64(int64_t* value) {
    uint64_t wide;
    if (!Little(8, &wide)) return false;
    *value = static_cast<int64_t>(wide);
    return true;
  }
  // The length is checked against the bytes left before any substring is taken, so a damaged
  // length fails the read instead of reaching past the payload.
  bool String(std::string* text) {
    uint32_t length;
    if (!U32(&length) || uint64_t{length} > rest_.size()) return false;
    text->assign(rest_.substr(0, length));
    rest_.remove_prefix(length);
    return true;
  }
  size_t Left() const { return rest_.size(); }

 private:
  bool Little(size_t bytes, uint64_t* value) {
    if (rest_.size() < bytes) return false;
    *value = 0;
    for (size_t i = 0; i < bytes; ++i) {
      *value |= uint64_t{static_cast<unsigned char>(rest_[i])} << (8 * i);
    }
    rest_.remove_prefix(bytes);
    return true;
  }

  std::string_view rest_;
};

bool ReadPayload(std::string_view payload, CacheRecord* record) {
  Reader in(payload);
  uint32_t status, headerCount;
  if (!in.U32(&record->slot) || !in.I64(&record->storedAt) || !in.I64(&record->freshUntil) ||
      !in.U64(&record->bodySize) || !in.U32(&record->bodyCrc) || !in.U32(&status) ||
      !in.String(&record->url) || !in.String(&record->reason) || !in.String(&record->mimeType) ||
      !in.String(&record->charset) || !in.U32(&headerCount)) {
    return false;
  }
  record->status = static_cast<int32_t>(status);
  // Each header takes at least its two lengths.
  if (headerCount > kHeaderLimit || uint64_t{headerCount} * 8 > in.Left()) return false;
  // Bounding the count first keeps this resize from allocating for more headers than the payload
  // could hold: 1000 headers need at least 8000 bytes left.
  record->headers.resize(headerCount);
  for (net::Header& header : record->headers) {
    if (!in.String(&header.name) || !in.String(&header.value)) return false;
  }
  // Trailing bytes reject the record. A body size below 2^62 keeps the sum in Size within int64,
  // since the text Size adds is bounded by the payload limit.
  return in.Left() == 0 && record->slot < kCacheSlotLimit && !record->url.empty() &&
         record->url.size() <= kCacheUrlLimit && record->bodySize < (uint64_t{1} << 62);
}

}  // namespace

uint32_t Crc32(std::string_view bytes) {
  uLong crc = crc32(0, nullptr, 0);
  while (!bytes.empty()) {
    // crc32 takes a uInt length, so long input is fed in pieces of at most 2^30 bytes, carrying
    // the running value from one piece to the next.
    uInt piece = static_cast<uInt>(std::min<size_t>(bytes.size(), 1u << 30));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), piece);
    bytes.remove_prefix(piece);
  }
  return static_cast<uint32_t>(crc);
}

int64_t CacheRecord::Size() const {
  uint64_t text = url.size() + reason.size() + mimeType.size() + charset.size();
  for (const net::Header& header : headers) text += header.name.size() + header.value.size();
  return static_cast<int64_t>(bodySize + text);
}

std::string CacheIndexHeader() {
  std::string header(kMagic);
  PutU32(kVersion, &header);
  return header;
}

bool AppendCacheRecord(const CacheRecord& record, std::string* out) {
  if (record.url.size() > kCacheUrlLimit || record.headers.size() > kHeaderLimit) return false;
  // The payload is built apart from `out`, so a payload over kCacheRecordLimit leaves `out`
  // untouched.
  std::string payload;
  PutU32(record.slot, &payload);
  // Times go in as their two's-complement bit pattern, which I64 in ReadPayload turns back,
  // negative values included.
  PutU64(static_cast<uint64_t>(record.storedAt), &payload);
  PutU64(static_cast<uint64_t>(record.freshUntil), &payload);
  PutU64(record.bodySize, &payload);
  PutU32(record.bodyCrc, &payload);
  PutU32(static_cast<uint32_t>(record.status), &payload);
  PutString(record.url, &payload);
  PutString(record.reason, &payload);
  PutString(record.mimeType, &payload);
  PutString(record.charset, &payload);
  PutU32(static_cast<uint32_t>(record.headers.size()), &payload);
  for (const net::Header& header : record.headers) {
    PutString(header.name, &payload);
    PutString(header.value, &payload);
  }
  if (payload.size() > kCacheRecordLimit) return false;
  // Length, payload, then CRC: these are the 8 bytes around the payload that decoding adds to
  // `length`.
  PutU32(static_cast<uint32_t>(payload.size()), out);
  out->append(payload);
  PutU32(Crc32(payload), out);
  return true;
}

DecodedIndex DecodeCacheIndex(std::string_view bytes) {
  DecodedIndex index;
  std::string header = CacheIndexHeader();
  // A different magic or version word gives no records at all. Input that holds only the header
  // gives no records and is not damaged.
  if (!bytes.starts_with(header)) {
    index.damaged = true;
    return index;
  }
  bytes.remove_prefix(header.size());
  std::unordered_set<std::string> urls;
  std::unordered_set<uint32_t> slots;
  while (!bytes.empty()) {
    Reader frame(bytes);
    uint32_t length;
    // A length that is too large or runs past the input leaves no way to find the next frame, so
    // reading stops here.
    if (!frame.U32(&length) || length > kCacheRecordLimit || uint64_t{length} + 8 > bytes.size()) {
      index.damaged = true;
      break;
    }
    std::string_view payload = bytes.substr(4, length);
    Reader trailer(bytes.substr(4 + length, 4));
    uint32_t crc = 0;
    trailer.U32(&crc);
    // The frame is consumed before its content is judged, so a bad record is skipped and the next
    // frame is read.
    bytes.remove_prefix(uint64_t{length} + 8);

    CacheRecord record;
    // The sets fill in file order, so when two records share an address or a slot, the first is
    // kept and the later one dropped.
    if (crc != Crc32(payload) || !ReadPayload(payload, &record) || urls.count(record.url) != 0 ||
        slots.count(record.slot) != 0) {
      index.damaged = true;
      continue;
    }
    slots.insert(record.slot);
    urls.insert(record.url);
    index.records.push_back(std::move(record));
  }
  return index;
}

}  // namespace nfkit::store
