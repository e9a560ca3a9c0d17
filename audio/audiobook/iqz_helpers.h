// The SDK's own small helpers: zero-filled allocation over the platform hooks, an 8-byte ring
// buffer, byte-string helpers and number-to-text conversion. None keeps state or takes a lock.
// Where a helper differs from its C library namesake, the comment says how.
#pragma once

#include <cstddef>
#include <cstdint>

// Zero-filled block through OQZmalloc, or null. Free with IQZFree (null is ignored).
void* IQZMalloc(size_t size);
void IQZFree(void* block);
// Blocks are freed one by one; kept for the readers that call it on close.
void IQZFreeAllMemory();

// Eight bytes of ring storage; byte k of the stream lives at data[k % 8]. A zeroed record is an
// empty buffer; a full one holds 8 bytes.
struct CircBuf {
  uint8_t data[8];
  uint32_t writeCount;  // bytes written since the last flush or rebase
  uint32_t readCount;   // bytes read since then; never above writeCount
};

uint32_t IQZCircBufGetDataLeft(const CircBuf* buffer);
void IQZCircBufFlushData(CircBuf* buffer);
// Moves up to `length` bytes out; returns how many moved.
uint32_t IQZCircBufRead(CircBuf* buffer, void* destination, uint32_t length);
// Takes up to `length` bytes in; returns how many were taken.
uint32_t IQZCircBufWrite(CircBuf* buffer, const void* source, uint32_t length);

// Copies forwards byte by byte; a count of 0 or less copies nothing.
void* IQZMemcpy(void* destination, const void* source, int32_t count);
// Every caller clears: the bytes become 0 whatever `value` is.
void* IQZMemset(void* destination, int value, int32_t count);
// -1, 0 or 1 by the first differing unsigned byte, never the difference.
int IQZMemcmp(const void* left, const void* right, int32_t count);
// Returns the position just after the copied terminating zero, not destination.
char* IQZStrcpy(char* destination, const char* source);
// Copies at most `count` bytes, stopping after a zero; never pads, so a long source leaves the
// destination unterminated.
char* IQZStrncpy(char* destination, const char* source, int32_t count);
size_t IQZStrlen(const char* text);
// -1, 0 or 1 by the first differing unsigned byte; a proper prefix sorts first (C order).
int IQZStrcmp(const char* left, const char* right);
int IQZStrncmp(const char* left, const char* right, int32_t count);
// First byte equal to `character` (compared as an int, so values above 255 never match); 0 finds
// the terminator.
char* IQZStrchr(const char* text, int character);
char* IQZStrlwr(char* text);  // A to Z become a to z in place
char* IQZStrcat(char* destination, const char* source);
// First occurrence of pattern in text; null for an empty pattern.
char* IQZStrstr(const char* text, const char* pattern);

// Digits in radix 2..36 (upper-case letters from 10), no sign, prefix or padding. The buffer must
// hold 33 bytes in radix 2, 11 in radix 10.
char* IQZUltoa(uint32_t value, char* buffer, int radix);
// As IQZUltoa with a leading minus for negative values (34 bytes in radix 2, 12 in radix 10).
char* IQZLtoa(int32_t value, char* buffer, int radix);
