// Conversions of container texts between 8-bit text, UTF-8 and UTF-16. They never fail: what
// cannot be read or represented is dropped, and a full destination cuts the text at a character
// boundary. Every output ends with a terminator inside its capacity.
//
// Encoding codes: 1 UTF-8, 3 UTF-16 (host order; a first unit 0xFFFE marks swapped bytes), 16 raw
// bytes (never converted), anything else 8-bit text (ISO 8859-1, 0x80 = U+20AC, 0x99 = U+2122,
// "&#NNN" escapes).
#pragma once

#include <cstdint>

struct QZXFileHandle;

inline constexpr uint32_t kEncodingUtf8 = 1;
inline constexpr uint32_t kEncodingUtf16 = 3;
inline constexpr uint32_t kEncodingBinary = 16;

// Converts the zero-terminated `source` into the handle's unicodeFormat (8-bit text for a null
// handle). The capacity is in bytes; UTF-16 output uses half of it. Always 0. The source should end
// with two zero bytes, so that it is terminated in any encoding.
int32_t ConvertUnicodeString(const QZXFileHandle* handle, void* destination,
                             uint32_t destinationBytes, const void* source,
                             uint32_t sourceEncoding);

// The nine operations. Capacities are in units of the output (bytes or 16-bit units); each returns
// what it wrote, terminator included, and 0 for a capacity of 0.
uint32_t ConvertUTF8toUTF16(const uint8_t* source, uint16_t* destination, uint32_t capacity,
                            int32_t pairsAllowed);
uint32_t ConvertUTF16toUTF8(const uint16_t* source, uint8_t* destination, uint32_t capacity);
uint32_t TruncateUTF8String(const uint8_t* source, uint8_t* destination, uint32_t capacity);
uint32_t TruncateUTF16String(const uint16_t* source, uint16_t* destination, uint32_t capacity,
                             int32_t pairsAllowed);
uint32_t ConvertASCIItoUTF8(const uint8_t* source, uint8_t* destination, uint32_t capacity);
uint32_t ConvertASCIItoUTF16(const uint8_t* source, uint16_t* destination, uint32_t capacity);
uint32_t TruncateASCIIstring(const uint8_t* source, uint8_t* destination, uint32_t capacity);
uint32_t ConvertUTF8toASCII(const uint8_t* source, uint8_t* destination, uint32_t capacity);
uint32_t ConvertUTF16ToASCII(const uint16_t* source, uint8_t* destination, uint32_t capacity);

// Reads the digits of an "&#NNN" escape. *cursor points at the "#"; it is moved past the digits
// and the one character that closes them. Returns the number modulo 256, or 0 when no digit
// follows or the text ends inside the digits.
uint32_t ExtractCrapscii(const uint8_t** cursor);
