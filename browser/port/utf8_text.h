// The kit's UTF-8 text turned into the UCS-2 that the drawing library measures and draws.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/port/wave_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// Decodes `length` bytes of `text` into `out` (room for `length` characters) and returns the number
// of characters written. Characters of up to three bytes are taken without checking their
// continuation bytes; a continuation byte in lead position or a lead byte of 0xF0 or above (a
// character beyond 16 bits) makes the whole text yield 0 characters. A last character whose
// continuation bytes lie past the end is dropped.
int32_t UTF8ToUCS2(uint16_t* out, const char* text, int32_t length);

#ifdef __cplusplus
}  // extern "C"

namespace netfront_port {

// Decodes at most the first WAVE_TEXT_MAX bytes of the kit's text into the buffer that text
// measuring and drawing share, and returns the character count. A character that starts before
// the cut is decoded whole when its bytes lie within `length`.
int32_t DecodeKitText(const char* text, int32_t length);
const uint16_t* DecodedText();

}  // namespace netfront_port
#endif
