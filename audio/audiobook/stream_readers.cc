/*
 * Reads big-endian integers, raw bytes and atom headers through the stream's ops table, and
 * zero-fills whatever a short or failed read leaves unwritten. ReadZeroFilled is the only caller
 * of Read. ReadBigEndian builds on it, and the IQZ readers reduce its code to 1 or 0.
 * SeekFromCurPos moves relative to GetCurrentPos, and CompareAtomType matches a four-byte type
 * against a lower-case name.
 */
#include "audio/audiobook/stream_readers.h"

#include <type_traits>

#include "audio/audiobook/result_codes.h"

namespace {

// Reads `length` bytes; the bytes that did not arrive are zero.
int32_t ReadZeroFilled(TonvaleInputStream* stream, uint8_t* bytes, uint32_t length) {
  uint32_t got = 0;
  int32_t result = stream->ops->Read(stream, bytes, length, &got);
  // The count from a failed Read is not trusted, so a failed read zeroes every byte.
  if (result != QZX_OK) got = 0;
  // Starting at the smaller of got and length keeps an oversized count from running the loop. For
  // example, 2 of 4 bytes arriving zeroes bytes 2 and 3.
  for (uint32_t i = got < length ? got : length; i < length; ++i) bytes[i] = 0;
  return result;
}

// The big-endian value of sizeof(T) bytes, and the read's code; the value is untouched on failure.
template <typename T>
int32_t ReadBigEndian(TonvaleInputStream* stream, T* value) {
  uint8_t b[sizeof(T)];
  int32_t result = ReadZeroFilled(stream, b, sizeof(T));
  if (result != QZX_OK) return result;
  // The value is assembled in the unsigned type so the shifts never touch a sign bit. Bytes 00 00
  // 01 02 give 258, and for int16_t the bytes FF FE give 0xFFFE, which then converts to -2.
  std::make_unsigned_t<T> v = 0;
  for (uint8_t byte : b) v = static_cast<std::make_unsigned_t<T>>((v << 8) | byte);
  *value = static_cast<T>(v);
  return QZX_OK;
}

// 1 or 0; a signed value becomes 0 on failure, an unsigned one is left alone, as their callers
// expect.
template <typename T>
int32_t IqzRead(TonvaleInputStream* stream, T* value) {
  if (ReadBigEndian(stream, value) == QZX_OK) return 1;
  // is_signed_v is fixed per type, so unsigned values keep what ReadBigEndian left, which is
  // untouched on failure.
  if (std::is_signed_v<T>) *value = 0;
  return 0;
}

}  // namespace

int32_t IQZReadULong(TonvaleInputStream* stream, uint32_t* value) { return IqzRead(stream, value); }
int32_t IQZReadLong(TonvaleInputStream* stream, int32_t* value) { return IqzRead(stream, value); }
int32_t IQZReadUShort(TonvaleInputStream* stream, uint16_t* value) {
  return IqzRead(stream, value);
}
int32_t IQZReadShort(TonvaleInputStream* stream, int16_t* value) { return IqzRead(stream, value); }

int32_t ReadULong(TonvaleInputStream* stream, uint32_t* value) {
  return ReadBigEndian(stream, value);
}

int32_t ReadBuf(TonvaleInputStream* stream, void* buffer, uint32_t length) {
  return ReadZeroFilled(stream, static_cast<uint8_t*>(buffer), length);
}

int32_t ReadByte(TonvaleInputStream* stream, uint8_t* value) {
  return ReadZeroFilled(stream, value, 1);
}

int32_t ReadAtomHeader(TonvaleInputStream* stream, uint32_t* size, uint32_t* type) {
  int32_t result = ReadULong(stream, size);
  if (result != QZX_OK) return result;
  return ReadULong(stream, type);
}

int32_t SeekFromCurPos(TonvaleInputStream* stream, int32_t distance) {
  int32_t here = stream->ops->GetCurrentPos(stream);
  // A negative position is GetCurrentPos's error code and is passed straight back.
  if (here < 0) return here;
  // The sum is widened to 64 bits so it cannot wrap. A position of INT32_MAX plus a distance of 1
  // gives 2^31, which is rejected rather than turned negative.
  int64_t target = int64_t{here} + distance;
  if (target < 0 || target > INT32_MAX) return QZX_ERR_SEEK;
  return stream->ops->SetCurrentPos(stream, static_cast<int32_t>(target));
}

uint32_t lcase(uint32_t value) { return value >= 'A' && value <= 'Z' ? value - 'A' + 'a' : value; }

int32_t CompareAtomType(uint32_t type, const char* name) {
  for (int i = 0; i < 4; ++i) {
    uint32_t byte = (type >> (24 - 8 * i)) & 0xFF;
    // Only the type's byte is lowered, so `name` must already be lower case and at least four
    // bytes long. Type bytes MOOV match "moov".
    if (lcase(byte) != static_cast<uint8_t>(name[i])) return 0;
  }
  return 1;
}
