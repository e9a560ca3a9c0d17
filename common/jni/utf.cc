/*
 * Converts text between standard UTF-8 and UTF-16 for the JNI layer. Both directions decode one
 * code point at a time into a char32_t and then append it through AppendUtf16 or AppendUtf8.
 * Anything that cannot be decoded becomes U+FFFD.
 */
#include "common/jni/utf.h"

#include <cstdint>

namespace tessar::jni {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// A code point of U+10000 or above becomes a surrogate pair. For example, U+1F600 minus 0x10000 is
// 0xF600, which gives 0xD800+0x3D = D83D and 0xDC00+0x200 = DE00.
void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

// The byte count follows the code point's range. For example, U+20AC gives E2, then
// 0x80|((0x20AC>>6)&0x3F) = 82, then 0x80|0x2C = AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  // Each step reads at least one byte and adds at most one unit, or four bytes for a pair, so this
  // reserve holds the whole result.
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const uint8_t lead = static_cast<uint8_t>(utf8[i]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    size_t length;
    char32_t c;
    char32_t minimum;
    // C0, C1 and F5–FF are taken as lone bad bytes. C0 and C1 could only start overlong two-byte
    // forms, so "\xC0\x80" gives two U+FFFD.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, c = lead & 0x07, minimum = 0x10000;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // Only continuation bytes are consumed. A byte that stops the loop is read again on the next
    // pass, so "\xE2z" keeps its 'z'.
    size_t taken = 1;
    while (taken < length && i + taken < utf8.size() &&
           (static_cast<uint8_t>(utf8[i + taken]) & 0xC0) == 0x80) {
      c = (c << 6) | (static_cast<uint8_t>(utf8[i + taken]) & 0x3F);
      ++taken;
    }
    // Overlong forms fall below `minimum`: E0 80 80 decodes to 0, which is below 0x800, and gives
    // one U+FFFD for all three bytes.
    if (taken < length || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out.push_back(kReplacement);
    } else {
      AppendUtf16(out, c);
    }
    i += taken;
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t c = utf16[i];
    // A high surrogate is joined only when a low one follows. D83D DE00 gives 0x10000 + (0x3D<<10)
    // + 0x200 = 0x1F600.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;
    }
    AppendUtf8(out, c);
  }
  return out;
}

}  // namespace tessar::jni
