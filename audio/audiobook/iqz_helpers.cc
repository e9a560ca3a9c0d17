/*
 * Implements the SDK's helpers over the platform hooks. Allocation zero-fills OQZmalloc blocks.
 * The eight-byte ring is addressed by two running counts kept in the caller's CircBuf, which must
 * start zeroed or flushed. The byte loops stand in for the C memory and string functions. Each
 * function works only on its arguments.
 */
#include "audio/audiobook/iqz_helpers.h"

#include "audio/audiobook/platform_hooks.h"

void* IQZMalloc(size_t size) {
  void* block = OQZmalloc(size);
  // Only a block that was actually allocated is cleared.
  if (block != nullptr) OQZmemset(block, 0, size);
  return block;
}

void IQZFree(void* block) {
  if (block != nullptr) OQZfree(block);
}

// Every block is freed on its own through IQZFree, so nothing is left to release here.
void IQZFreeAllMemory() {}

uint32_t IQZCircBufGetDataLeft(const CircBuf* buffer) {
  // Unsigned subtraction keeps the count right as long as readCount never passes writeCount.
  return buffer->writeCount - buffer->readCount;
}

void IQZCircBufFlushData(CircBuf* buffer) {
  buffer->writeCount = 0;
  buffer->readCount = 0;
}

namespace {
constexpr uint32_t kRing = sizeof(CircBuf::data);
}

uint32_t IQZCircBufRead(CircBuf* buffer, void* destination, uint32_t length) {
  // Example: readCount 19 and writeCount 23 give base 16, so the counts become 3 and 7. Both
  // counts keep their remainder modulo 8, so each byte stays at the same slot.
  if (buffer->readCount >= kRing) {
    // Rebase: positions modulo 8 stay, the counts cannot run away.
    uint32_t base = buffer->readCount - buffer->readCount % kRing;
    buffer->readCount -= base;
    buffer->writeCount -= base;
  }
  uint32_t held = IQZCircBufGetDataLeft(buffer);
  uint32_t count = length < held ? length : held;
  uint32_t start = buffer->readCount % kRing;
  // first is the number of bytes up to the end of the ring; the rest wrap to data[0]. Example:
  // start 6 and count 5 read data[6..7], then data[0..2].
  uint32_t first = count < kRing - start ? count : kRing - start;
  auto* out = static_cast<uint8_t*>(destination);
  for (uint32_t i = 0; i < first; ++i) out[i] = buffer->data[start + i];
  for (uint32_t i = first; i < count; ++i) out[i] = buffer->data[i - first];
  buffer->readCount += count;
  return count;
}

uint32_t IQZCircBufWrite(CircBuf* buffer, const void* source, uint32_t length) {
  // A full ring has no room, so the write takes nothing. Writes never rebase, so the counts only
  // shrink on the next read.
  uint32_t room = kRing - IQZCircBufGetDataLeft(buffer);
  uint32_t count = length < room ? length : room;
  uint32_t start = buffer->writeCount % kRing;
  uint32_t first = count < kRing - start ? count : kRing - start;
  const auto* in = static_cast<const uint8_t*>(source);
  for (uint32_t i = 0; i < first; ++i) buffer->data[start + i] = in[i];
  for (uint32_t i = first; i < count; ++i) buffer->data[i - first] = in[i];
  buffer->writeCount += count;
  return count;
}

void* IQZMemcpy(void* destination, const void* source, int32_t count) {
  auto* out = static_cast<uint8_t*>(destination);
  const auto* in = static_cast<const uint8_t*>(source);
  for (int32_t i = 0; i < count; ++i) out[i] = in[i];
  return destination;
}

// The value argument is ignored, so the bytes are always set to zero.
void* IQZMemset(void* destination, int, int32_t count) {
  auto* out = static_cast<uint8_t*>(destination);
  for (int32_t i = 0; i < count; ++i) out[i] = 0;
  return destination;
}

namespace {
int Sign(int difference) { return difference < 0 ? -1 : (difference > 0 ? 1 : 0); }
}  // namespace

int IQZMemcmp(const void* left, const void* right, int32_t count) {
  const auto* a = static_cast<const uint8_t*>(left);
  const auto* b = static_cast<const uint8_t*>(right);
  for (int32_t i = 0; i < count; ++i) {
    // Only the sign of the difference is returned: 'a' against 'c' gives -1, not -2.
    if (a[i] != b[i]) return Sign(int{a[i]} - int{b[i]});
  }
  return 0;
}

char* IQZStrcpy(char* destination, const char* source) {
  // The pointer is left just past the copied terminator, which the function returns. IQZStrcat
  // ignores that result.
  while ((*destination++ = *source++) != '\0') {
  }
  return destination;
}

char* IQZStrncpy(char* destination, const char* source, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    destination[i] = source[i];
    if (source[i] == '\0') break;
  }
  return destination;
}

size_t IQZStrlen(const char* text) {
  size_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

int IQZStrcmp(const char* left, const char* right) {
  const auto* a = reinterpret_cast<const uint8_t*>(left);
  const auto* b = reinterpret_cast<const uint8_t*>(right);
  for (;; ++a, ++b) {
    if (*a != *b) return Sign(int{*a} - int{*b});
    if (*a == 0) return 0;
  }
}

int IQZStrncmp(const char* left, const char* right, int32_t count) {
  const auto* a = reinterpret_cast<const uint8_t*>(left);
  const auto* b = reinterpret_cast<const uint8_t*>(right);
  for (int32_t i = 0; i < count; ++i) {
    if (a[i] != b[i]) return Sign(int{a[i]} - int{b[i]});
    if (a[i] == 0) return 0;
  }
  return 0;
}

char* IQZStrchr(const char* text, int character) {
  for (const auto* p = reinterpret_cast<const uint8_t*>(text);; ++p) {
    if (int{*p} == character) return const_cast<char*>(reinterpret_cast<const char*>(p));
    if (*p == 0) return nullptr;
  }
}

char* IQZStrlwr(char* text) {
  for (char* p = text; *p != '\0'; ++p) {
    if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
  }
  return text;
}

char* IQZStrcat(char* destination, const char* source) {
  IQZStrcpy(destination + IQZStrlen(destination), source);
  return destination;
}

char* IQZStrstr(const char* text, const char* pattern) {
  size_t pattern_length = IQZStrlen(pattern);
  // An empty pattern gives null, unlike C strstr, which would return text.
  if (pattern_length == 0) return nullptr;
  for (const char* p = text; *p != '\0'; ++p) {
    size_t i = 0;
    while (i < pattern_length && p[i] == pattern[i]) ++i;
    if (i == pattern_length) return const_cast<char*>(p);
  }
  return nullptr;
}

namespace {

// Digits least significant first, then reversed in place.
char* WriteDigits(uint32_t value, char* out, int radix) {
  char* first = out;
  do {
    uint32_t digit = value % static_cast<uint32_t>(radix);
    *out++ = static_cast<char>(digit < 10 ? '0' + digit : 'A' + digit - 10);
    value /= static_cast<uint32_t>(radix);
  } while (value != 0);
  *out = '\0';
  // The digits were written least significant first, so they are swapped end to end.
  for (char* last = out - 1; first < last; ++first, --last) {
    char swap = *first;
    *first = *last;
    *last = swap;
  }
  return out;
}

}  // namespace

char* IQZUltoa(uint32_t value, char* buffer, int radix) {
  WriteDigits(value, buffer, radix);
  return buffer;
}

char* IQZLtoa(int32_t value, char* buffer, int radix) {
  if (value < 0) {
    buffer[0] = '-';
    // Negation is done in unsigned arithmetic so that INT32_MIN works: -2147483648 becomes
    // 2147483648.
    WriteDigits(0u - static_cast<uint32_t>(value), buffer + 1, radix);
  } else {
    WriteDigits(static_cast<uint32_t>(value), buffer, radix);
  }
  return buffer;
}
