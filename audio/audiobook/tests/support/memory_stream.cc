/*
 * Each stream operation is a static function in one shared table, and each one finds its Record by
 * casting the stream pointer back, which works only because `stream` is the Record's first member.
 * Open must come first: before it, and after Close, reads, seeks and both queries return
 * QZX_ERR_NULL_HANDLE. Open also rewinds to 0, so reopening starts over. Reads stop at the end of
 * the buffer rather than failing.
 */
#include "audio/audiobook/tests/support/memory_stream.h"

#include <climits>
#include <cstring>

#include "audio/audiobook/result_codes.h"

namespace tonvale_testing {

const TonvaleInputStreamVT MemoryStream::kOps = {Open, Close, Read,
                                                 SetCurrentPos, GetCurrentPos, GetFileSize};

// The stream keeps a pointer to the caller's bytes and does not copy them, so `data` must outlive
// it. It starts closed at position 0.
MemoryStream::MemoryStream(const uint8_t* data, size_t size)
    : record_{{&kOps, nullptr, {}}, data, size, 0, false} {}

int32_t MemoryStream::Open(TonvaleInputStream* stream) {
  Of(stream)->open = true;
  Of(stream)->position = 0;
  return QZX_OK;
}

int32_t MemoryStream::Close(TonvaleInputStream* stream) {
  Of(stream)->open = false;
  return QZX_OK;
}

int32_t MemoryStream::Read(TonvaleInputStream* stream, void* buffer, uint32_t length,
                           uint32_t* count) {
  Record* r = Of(stream);
  if (!r->open) return QZX_ERR_NULL_HANDLE;
  // Reads are cut short at the end. With size 10, position 8 and length 5, two bytes are copied,
  // position becomes 10 and count is 2. A read at the end copies nothing, sets count to 0 and
  // still returns QZX_OK.
  size_t left = r->size - r->position;
  size_t n = length < left ? length : left;
  if (n != 0) memcpy(buffer, r->data + r->position, n);
  r->position += n;
  if (count != nullptr) *count = static_cast<uint32_t>(n);
  return QZX_OK;
}

int32_t MemoryStream::SetCurrentPos(TonvaleInputStream* stream, int32_t position) {
  Record* r = Of(stream);
  if (!r->open) return QZX_ERR_NULL_HANDLE;
  // Seeking to exactly `size` is accepted; it is where a full read leaves the position.
  if (position < 0 || static_cast<size_t>(position) > r->size) return QZX_ERR_SEEK;
  r->position = static_cast<size_t>(position);
  return QZX_OK;
}

int32_t MemoryStream::GetCurrentPos(TonvaleInputStream* stream) {
  Record* r = Of(stream);
  return r->open ? static_cast<int32_t>(r->position) : QZX_ERR_NULL_HANDLE;
}

int32_t MemoryStream::GetFileSize(TonvaleInputStream* stream) {
  Record* r = Of(stream);
  if (!r->open) return QZX_ERR_NULL_HANDLE;
  // The size shares its return value with the error codes, so a buffer larger than INT32_MAX is
  // reported as QZX_ERR_SEEK.
  return r->size > INT32_MAX ? QZX_ERR_SEEK : static_cast<int32_t>(r->size);
}

}  // namespace tonvale_testing
