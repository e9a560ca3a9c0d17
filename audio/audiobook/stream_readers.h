// Big-endian readers over a TonvaleInputStream, shared by the container readers.
//
// When fewer bytes arrive than asked for, the bytes that did not arrive read as zero: the result
// stays what the stream's Read said, but the value is never left to stale buffer contents.
#pragma once

#include <cstdint>

#include "audio/audiobook/platform_hooks.h"

// 1 and the value; 0 when the read fails (u32/u16 untouched, i32/i16 set to 0).
int32_t IQZReadULong(TonvaleInputStream* stream, uint32_t* value);
int32_t IQZReadLong(TonvaleInputStream* stream, int32_t* value);
int32_t IQZReadUShort(TonvaleInputStream* stream, uint16_t* value);
int32_t IQZReadShort(TonvaleInputStream* stream, int16_t* value);

// The read's code (0 on success) and the value (untouched on failure).
int32_t ReadULong(TonvaleInputStream* stream, uint32_t* value);
int32_t ReadBuf(TonvaleInputStream* stream, void* buffer, uint32_t length);
int32_t ReadByte(TonvaleInputStream* stream, uint8_t* value);
// Atom size then atom type; the first failing read's code, or 0.
int32_t ReadAtomHeader(TonvaleInputStream* stream, uint32_t* size, uint32_t* type);
// Position += distance; SetCurrentPos's code.
int32_t SeekFromCurPos(TonvaleInputStream* stream, int32_t distance);

// A to Z become a to z; other values unchanged.
uint32_t lcase(uint32_t value);
// 1 when the four bytes of `type`, most significant first and lower-cased, spell `name`.
int32_t CompareAtomType(uint32_t type, const char* name);
