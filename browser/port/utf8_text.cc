/*
 * Decodes UTF-8 into 16-bit UCS-2 units through two entry points. UTF8ToUCS2 writes into the
 * caller's buffer, while DecodeKitText writes into one static buffer that DecodedText then
 * exposes. Both share Decode, which takes a cut (where characters may start) and an end (past
 * which no byte is read).
 */
#include "browser/port/utf8_text.h"

#include <algorithm>

namespace {

// Every DecodeKitText call overwrites this buffer; it has room for WAVE_TEXT_MAX units, which
// matches the cut.
uint16_t gTextBuffer[WAVE_TEXT_MAX];

// Decodes the characters that start before `cut`, reading no byte at or past `end`.
int32_t Decode(uint16_t* out, const uint8_t* text, int32_t cut, int32_t end) {
  int32_t count = 0;
  int32_t at = 0;
  while (at < cut) {
    uint8_t lead = text[at];
    if (lead < 0x80) {
      out[count++] = lead;
      at += 1;
    } else if (lead >= 0xC0 && lead <= 0xDF) {
      // A lead byte whose continuation bytes would lie past the end stops decoding and keeps the
      // count so far.
      if (end - at < 2) break;
      out[count++] = static_cast<uint16_t>(((lead & 0x1F) << 6) | (text[at + 1] & 0x3F));
      at += 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      if (end - at < 3) break;
      out[count++] = static_cast<uint16_t>(((lead & 0x0F) << 12) | ((text[at + 1] & 0x3F) << 6) |
                                           (text[at + 2] & 0x3F));
      at += 3;
    } else {
      return 0;
    }
  }
  return count;
}

}  // namespace

extern "C" int32_t UTF8ToUCS2(uint16_t* out, const char* text, int32_t length) {
  if (out == nullptr || text == nullptr || length <= 0) return 0;
  // cut and end are both the length, so every character must fit wholly inside the text.
  return Decode(out, reinterpret_cast<const uint8_t*>(text), length, length);
}

namespace netfront_port {

int32_t DecodeKitText(const char* text, int32_t length) {
  if (text == nullptr || length <= 0) return 0;
  // Cutting at WAVE_TEXT_MAX bytes keeps the output inside the buffer, since each character that
  // starts before the cut writes one unit.
  return Decode(gTextBuffer, reinterpret_cast<const uint8_t*>(text),
                std::min<int32_t>(length, WAVE_TEXT_MAX), length);
}

const uint16_t* DecodedText() { return gTextBuffer; }

}  // namespace netfront_port
