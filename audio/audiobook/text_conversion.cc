// Text conversions between 8-bit text, UTF-8 and UTF-16. Each operation reads one character at a
// time, drops what it cannot represent, and stops at the first character that does not fit
// together with the terminator.
#include "audio/audiobook/text_conversion.h"

#include <cstring>

#include "audio/audiobook/file_handle.h"
#include "audio/audiobook/iqz_helpers.h"
#include "audio/audiobook/result_codes.h"

namespace {

// kChar delivers a code point, kPair a surrogate pair (only from Utf16Reader), kSkip consumes
// input but delivers nothing, and kEnd stops the conversion.
enum class Step { kChar, kPair, kSkip, kEnd };

// Code points the Unicode decoders never write: noncharacters, the byte order mark, and
// surrogates that a UTF-8 source spelled out.
bool IsDropped(uint32_t cp) {
  return cp == 0xFEFF || cp == 0xFFFE || cp == 0xFFFF || (cp >= 0xFDD0 && cp <= 0xFDEF) ||
         (cp >= 0xD800 && cp <= 0xDFFF);
}

// Keeps printable ASCII and 0xA0 to 0xFF; C0 controls, DEL and 0x80 to 0x9F are excluded.
bool FitsEightBit(uint32_t cp) { return (cp >= 0x20 && cp <= 0x7E) || (cp >= 0xA0 && cp <= 0xFF); }

// Counts the high set bits; for example, 0xC3 gives 2, 0xE2 gives 3, 0xF8 gives 5 and 0xFF gives
// 8.
int LeadingOnes(uint8_t b) {
  int n = 0;
  while (n < 8 && (b & (0x80 >> n))) ++n;
  return n;
}

// Skips a lead byte and the bytes its leading ones announce; a zero among them ends the text.
Step SkipSequence(const uint8_t*& p) {
  // For 0xF8, the lead is followed by 4 skipped bytes. The bytes are not checked for being
  // continuation bytes; only a zero stops the skip.
  int follow = LeadingOnes(*p) - 1;
  ++p;
  for (int i = 0; i < follow; ++i, ++p) {
    if (*p == 0) return Step::kEnd;
  }
  return Step::kSkip;
}

// One UTF-8 character. `skipFrom` is the first lead byte skipped whole (0xF5, or 0xE0 when the
// output cannot hold anything beyond two bytes).
Step NextUtf8(const uint8_t*& p, uint32_t& cp, uint8_t skipFrom) {
  uint8_t b = *p;
  if (b == 0) return Step::kEnd;
  if (b < 0x80) {
    cp = b;
    ++p;
    return Step::kChar;
  }
  // This check comes before the decoding ranges. With skipFrom 0xE0, three- and four-byte forms
  // are skipped whole, and with 0xF5, the leads F5 to FD are.
  if (b >= skipFrom && b <= 0xFD) return SkipSequence(p);
  int follow;
  // C0 and C1 are decoded like other two-byte leads, so the overlong forms yield code points below
  // 0x80.
  if (b >= 0xC0 && b <= 0xDF) {
    follow = 1;
    cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    follow = 2;
    cp = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    follow = 3;
    cp = b & 0x07;
  } else {
    ++p;  // a stray continuation byte, 0xFE or 0xFF
    return Step::kSkip;
  }
  ++p;
  // Continuation bytes are not validated; each contributes its low six bits. For example, E2 82 AC
  // yields (2 << 12) | (2 << 6) | 0x2C = 0x20AC.
  for (int i = 0; i < follow; ++i, ++p) {
    if (*p == 0) return Step::kEnd;
    cp = (cp << 6) | (*p & 0x3F);
  }
  return Step::kChar;
}

struct Utf16Reader {
  const uint16_t* p;
  bool swapped;

  // Only a leading 0xFFFE, a byte order mark in the other order, switches to swapped reading and
  // is consumed. A leading 0xFEFF is delivered as a character, which the writers drop.
  explicit Utf16Reader(const uint16_t* source) : p(source), swapped(source[0] == 0xFFFE) {
    if (swapped) ++p;
  }
  uint16_t Unit(size_t i) const {
    uint16_t u = p[i];
    return swapped ? static_cast<uint16_t>((u << 8) | (u >> 8)) : u;
  }
  // One character; a pair also reports its two units.
  Step Next(uint32_t& cp, uint16_t& high, uint16_t& low) {
    uint16_t u = Unit(0);
    if (u == 0) return Step::kEnd;
    if (u < 0xD800 || u > 0xDFFF) {
      cp = u;
      ++p;
      return Step::kChar;
    }
    // A lone low surrogate is skipped one unit at a time.
    if (u >= 0xDC00) {
      ++p;
      return Step::kSkip;
    }
    uint16_t next = Unit(1);
    // A zero after a high surrogate ends the text without consuming either unit.
    if (next == 0) return Step::kEnd;
    p += 2;
    // Both units are consumed even when the second is not a low surrogate.
    if (next < 0xDC00 || next > 0xDFFF) return Step::kSkip;
    high = u;
    low = next;
    // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    cp = 0x10000 + ((uint32_t{u} & 0x3FF) << 10) + (next & 0x3FF);
    return Step::kPair;
  }
};

// One character of 8-bit text: bytes, the two Windows-1252 signs and "&#NNN" escapes.
uint32_t EightBitMeaning(uint32_t byte) {
  if (byte == 0x80) return 0x20AC;
  if (byte == 0x99) return 0x2122;
  // Zero serves as the "dropped" result; a real zero byte never reaches this point because
  // NextEightBit ends on it first.
  return FitsEightBit(byte) ? byte : 0;
}

Step NextEightBit(const uint8_t*& p, uint32_t& cp) {
  uint32_t byte = *p;
  if (byte == 0) return Step::kEnd;
  // An escape starts only when '&' is directly followed by '#'. The pointer is moved onto '#',
  // where ExtractCrapscii expects to start.
  if (byte == '&' && p[1] == '#') {
    ++p;
    byte = ExtractCrapscii(&p);
    // A result of zero covers a zero escape, missing digits and text that ends inside the digits;
    // all three end the conversion.
    if (byte == 0) return Step::kEnd;
  } else {
    ++p;
  }
  cp = EightBitMeaning(byte);
  return cp == 0 ? Step::kSkip : Step::kChar;
}

uint32_t Utf8Length(uint32_t cp) {
  // The thresholds are the largest code points of each UTF-8 length; callers use the result both
  // to check room and to advance.
  return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

void PutUtf8(uint8_t* out, uint32_t cp) {
  // Writes without bounds checks; PutUtf8Char checks room for Utf8Length(cp) bytes first.
  switch (Utf8Length(cp)) {
    case 1:
      out[0] = static_cast<uint8_t>(cp);
      break;
    case 2:
      out[0] = static_cast<uint8_t>(0xC0 | (cp >> 6));
      out[1] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
      break;
    case 3:
      out[0] = static_cast<uint8_t>(0xE0 | (cp >> 12));
      out[1] = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
      out[2] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
      break;
    default:
      out[0] = static_cast<uint8_t>(0xF0 | (cp >> 18));
      out[1] = static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F));
      out[2] = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
      out[3] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
  }
}

// A destination with its capacity; Fits() keeps room for the terminator.
template <typename Unit>
struct Output {
  Unit* out;
  uint32_t capacity;
  uint32_t written = 0;
  // The strict comparison always leaves one unit for the terminator; for example, with capacity 4
  // and 3 written, Fits(1) is false.
  bool Fits(uint32_t units) const { return written + units < capacity; }
  void Put(Unit u) { out[written++] = u; }
  uint32_t Finish() {
    // Requires a capacity of at least 1; Run and TruncateUTF8String return earlier for 0. The
    // count returned includes the terminator.
    out[written] = 0;
    return written + 1;
  }
};

}  // namespace

uint32_t ExtractCrapscii(const uint8_t** cursor) {
  // *cursor points at the character just before the digits. The cursor moves only on success, to
  // the character after the closing one, whatever that character is.
  const uint8_t* p = *cursor + 1;
  if (*p < '0' || *p > '9') return 0;
  uint32_t value = 0;
  // Only the value modulo 256 matters, so it is kept small: long digit runs cannot overflow.
  for (; *p >= '0' && *p <= '9'; ++p) value = (value * 10 + (*p - '0')) % 256;
  // Text ending right after the digits counts as a failed escape, even when digits were read.
  if (*p == 0) return 0;
  *cursor = p + 1;
  return value;
}

namespace {

// One character as a reader delivers it; a UTF-16 pair also keeps its two units.
struct Char {
  uint32_t cp = 0;
  uint16_t high = 0;
  uint16_t low = 0;
  bool pair = false;
};

// The common frame: characters from `next` until the end, each written (or dropped) by `put`,
// which returns false when the character does not fit; then the terminator.
template <typename Unit, typename Next, typename Put>
uint32_t Run(Unit* destination, uint32_t capacity, Next next, Put put) {
  // A capacity of 0 writes nothing and returns 0.
  if (capacity == 0) return 0;
  Output<Unit> o{destination, capacity};
  for (;;) {
    Char c;
    Step s = next(c);
    if (s == Step::kEnd) break;
    if (s == Step::kSkip) continue;
    // A character that does not fit ends the whole conversion; later, shorter characters are not
    // tried.
    if (!put(o, c)) break;
  }
  return o.Finish();
}

auto Utf8Reader(const uint8_t* source, uint8_t skipFrom) {
  // The captured pointer is a mutable copy that each call moves forward through the source.
  return [source, skipFrom](Char& c) mutable { return NextUtf8(source, c.cp, skipFrom); };
}

auto Utf16Source(const uint16_t* source) {
  return [in = Utf16Reader(source)](Char& c) mutable {
    Step s = in.Next(c.cp, c.high, c.low);
    c.pair = s == Step::kPair;
    // A pair is handed to Run as kChar, with c.pair set, so the writer can keep or drop it whole.
    return s == Step::kPair ? Step::kChar : s;
  };
}

auto EightBitReader(const uint8_t* source) {
  return [source](Char& c) mutable { return NextEightBit(source, c.cp); };
}

bool PutUtf8Char(Output<uint8_t>& o, uint32_t cp) {
  const uint32_t length = Utf8Length(cp);
  // A multi-byte character is written whole or not at all.
  if (!o.Fits(length)) return false;
  PutUtf8(o.out + o.written, cp);
  o.written += length;
  return true;
}

bool PutEightBit(Output<uint8_t>& o, uint32_t cp) {
  // Dropped characters return true, so only a lack of room stops the conversion.
  if (!FitsEightBit(cp)) return true;  // dropped
  if (!o.Fits(1)) return false;
  o.Put(static_cast<uint8_t>(cp));
  return true;
}

bool PutUnit(Output<uint16_t>& o, uint32_t cp) {
  if (!o.Fits(1)) return false;
  // The cast keeps the low 16 bits. The callers here pass only values below 0x10000, since
  // EightBitMeaning returns at most 0x2122.
  o.Put(static_cast<uint16_t>(cp));
  return true;
}

bool PutUnitPair(Output<uint16_t>& o, uint16_t high, uint16_t low) {
  if (!o.Fits(2)) return false;
  o.Put(high);
  o.Put(low);
  return true;
}

}  // namespace

uint32_t ConvertUTF8toUTF16(const uint8_t* source, uint16_t* destination, uint32_t capacity,
                            int32_t pairsAllowed) {
  return Run(destination, capacity, Utf8Reader(source, 0xF5),
             [pairsAllowed](Output<uint16_t>& o, const Char& c) {
               if (IsDropped(c.cp)) return true;
               if (c.cp < 0x10000) return PutUnit(o, c.cp);
               // A lead of F4 with continuation bytes up to BF can reach 0x13FFFF; values above
               // 0x10FFFF have no pair and are dropped.
               if (!pairsAllowed || c.cp > 0x10FFFF) return true;
               // For example, 0x1F600 gives 0xD800 + (0xF600 >> 10) = 0xD83D and 0xDC00 + 0x200 =
               // 0xDE00.
               return PutUnitPair(o, static_cast<uint16_t>(0xD800 + ((c.cp - 0x10000) >> 10)),
                                  static_cast<uint16_t>(0xDC00 + (c.cp & 0x3FF)));
             });
}

uint32_t ConvertUTF16toUTF8(const uint16_t* source, uint8_t* destination, uint32_t capacity) {
  return Run(destination, capacity, Utf16Source(source), [](Output<uint8_t>& o, const Char& c) {
    // Dropped code points short-circuit to true, so nothing is written for them.
    return IsDropped(c.cp) || PutUtf8Char(o, c.cp);
  });
}

uint32_t TruncateUTF8String(const uint8_t* source, uint8_t* destination, uint32_t capacity) {
  if (capacity == 0) return 0;
  Output<uint8_t> o{destination, capacity};
  // Unlike the other operations, this one copies byte sequences rather than decoding them, so
  // valid UTF-8 passes through unchanged.
  for (const uint8_t* p = source; *p != 0;) {
    uint8_t b = *p;
    if (b < 0x80) {
      if (!o.Fits(1)) break;
      o.Put(b);
      ++p;
    } else if (b == 0xC0 || b == 0xC1) {
      if (p[1] == 0) break;
      // C0 and C1 forms fold into one byte; for example, C1 81 becomes 0x41.
      uint8_t decoded = static_cast<uint8_t>(((b & 1) << 6) | (p[1] & 0x3F));
      p += 2;
      // C0 80 decodes to zero, which is skipped.
      if (decoded == 0) continue;  // an encoded zero would end the copy early
      if (!o.Fits(1)) break;
      o.Put(decoded);
    } else if (b >= 0xC2 && b <= 0xFD) {
      // For example, the span is 1 for C3, 2 for E2, 3 for F0 and 5 for FD. The 6-byte buffer
      // therefore holds the longest lead and its bytes.
      int span = LeadingOnes(b) - 1;
      uint8_t sequence[6] = {b};
      uint32_t length = 1;
      bool ended = false;
      for (int i = 1; i <= span; ++i) {
        if (p[i] == 0) {
          ended = true;
          break;
        }
        // Bytes outside 80 to BF are left out of the copy but still stepped over, together with
        // the rest of the span.
        if (p[i] >= 0x80 && p[i] <= 0xBF) sequence[length++] = p[i];
      }
      if (ended || !o.Fits(length)) break;
      for (uint32_t i = 0; i < length; ++i) o.Put(sequence[i]);
      p += 1 + span;
    } else {
      // Stray continuation bytes and FE or FF are skipped one by one.
      ++p;
    }
  }
  return o.Finish();
}

uint32_t TruncateUTF16String(const uint16_t* source, uint16_t* destination, uint32_t capacity,
                             int32_t pairsAllowed) {
  return Run(destination, capacity, Utf16Source(source),
             [pairsAllowed](Output<uint16_t>& o, const Char& c) {
               // A pair is checked before IsDropped. With pairs disallowed it is dropped, and with
               // pairs allowed its two original units are copied.
               if (c.pair) return !pairsAllowed || PutUnitPair(o, c.high, c.low);
               return IsDropped(c.cp) || PutUnit(o, c.cp);
             });
}

uint32_t ConvertASCIItoUTF8(const uint8_t* source, uint8_t* destination, uint32_t capacity) {
  return Run(destination, capacity, EightBitReader(source),
             [](Output<uint8_t>& o, const Char& c) { return PutUtf8Char(o, c.cp); });
}

uint32_t ConvertASCIItoUTF16(const uint8_t* source, uint16_t* destination, uint32_t capacity) {
  return Run(destination, capacity, EightBitReader(source),
             [](Output<uint16_t>& o, const Char& c) { return PutUnit(o, c.cp); });
}

uint32_t TruncateASCIIstring(const uint8_t* source, uint8_t* destination, uint32_t capacity) {
  return Run(destination, capacity, EightBitReader(source), [](Output<uint8_t>& o, const Char& c) {
    // The two signs fall back to the ISO 8859-1 currency and registered signs.
    return PutEightBit(o, c.cp == 0x20AC ? 0xA4 : c.cp == 0x2122 ? 0xAE : c.cp);
  });
}

uint32_t ConvertUTF8toASCII(const uint8_t* source, uint8_t* destination, uint32_t capacity) {
  // With skipFrom 0xE0, only one- and two-byte forms are decoded, so code points stay at most
  // 0x7FF before PutEightBit filters them.
  return Run(destination, capacity, Utf8Reader(source, 0xE0),
             [](Output<uint8_t>& o, const Char& c) { return PutEightBit(o, c.cp); });
}

uint32_t ConvertUTF16ToASCII(const uint16_t* source, uint8_t* destination, uint32_t capacity) {
  return Run(destination, capacity, Utf16Source(source),
             [](Output<uint8_t>& o, const Char& c) { return c.pair || PutEightBit(o, c.cp); });
}

namespace {

// A UTF-16 source may sit at any byte address; the readers want aligned units. An aligned copy
// (to be freed), or null when there is no memory for it.
uint16_t* AlignedUtf16Copy(const void* source) {
  const auto* bytes = static_cast<const uint8_t*>(source);
  size_t units = 0;
  while (bytes[2 * units] != 0 || bytes[2 * units + 1] != 0) ++units;
  auto* copy = static_cast<uint16_t*>(IQZMalloc((units + 1) * sizeof(uint16_t)));
  // The copy includes the terminator. The caller releases it with IQZFree.
  if (copy != nullptr) memcpy(copy, source, (units + 1) * sizeof(uint16_t));
  return copy;
}

// An empty UTF-16 string to read when no aligned copy could be made, so only a terminator is
// written.
constexpr uint16_t kNoText = 0;

uint32_t ToUtf16(const void* source, uint32_t sourceEncoding, uint16_t* out, uint32_t units) {
  const auto* bytes = static_cast<const uint8_t*>(source);
  // UTF-16 output always allows surrogate pairs. Any encoding other than UTF-8 or UTF-16 is read
  // as 8-bit text.
  if (sourceEncoding == kEncodingUtf8) return ConvertUTF8toUTF16(bytes, out, units, 1);
  if (sourceEncoding == kEncodingUtf16) {
    return TruncateUTF16String(static_cast<const uint16_t*>(source), out, units, 1);
  }
  return ConvertASCIItoUTF16(bytes, out, units);
}

uint32_t ToBytes(const void* source, uint32_t sourceEncoding, uint32_t outputFormat, uint8_t* out,
                 uint32_t capacity) {
  const auto* bytes = static_cast<const uint8_t*>(source);
  const auto* units = static_cast<const uint16_t*>(source);
  // Any output format other than UTF-8 produces 8-bit text, format 2 included.
  if (outputFormat == kEncodingUtf8) {
    if (sourceEncoding == kEncodingUtf8) return TruncateUTF8String(bytes, out, capacity);
    if (sourceEncoding == kEncodingUtf16) return ConvertUTF16toUTF8(units, out, capacity);
    return ConvertASCIItoUTF8(bytes, out, capacity);
  }
  if (sourceEncoding == kEncodingUtf8) return ConvertUTF8toASCII(bytes, out, capacity);
  if (sourceEncoding == kEncodingUtf16) return ConvertUTF16ToASCII(units, out, capacity);
  return TruncateASCIIstring(bytes, out, capacity);
}

}  // namespace

int32_t ConvertUnicodeString(const QZXFileHandle* handle, void* destination,
                             uint32_t destinationBytes, const void* source,
                             uint32_t sourceEncoding) {
  // A null handle selects format 0, which means 8-bit output.
  uint32_t outputFormat = handle != nullptr ? handle->unicodeFormat : 0;
  uint16_t* aligned = nullptr;
  // Only a UTF-16 source is read in 16-bit units, so only it needs alignment.
  if (sourceEncoding == kEncodingUtf16 &&
      reinterpret_cast<uintptr_t>(source) % alignof(uint16_t) != 0) {
    aligned = AlignedUtf16Copy(source);
    source = aligned != nullptr ? static_cast<const void*>(aligned) : &kNoText;
  }
  if (outputFormat == kEncodingUtf16) {
    // An odd trailing byte is never used; for example, 7 bytes give 3 units.
    uint32_t units = destinationBytes / 2;
    // With fewer than 2 bytes, the destination is left as it is.
    if (units != 0) {
      if (reinterpret_cast<uintptr_t>(destination) % alignof(uint16_t) == 0) {
        ToUtf16(source, sourceEncoding, static_cast<uint16_t*>(destination), units);
      } else {
        // For an unaligned destination, the conversion goes into a temporary buffer. Only the
        // written units, terminator included, are copied back, and nothing is written if the
        // allocation fails.
        auto* temporary = static_cast<uint16_t*>(IQZMalloc(units * sizeof(uint16_t)));
        if (temporary != nullptr) {
          uint32_t written = ToUtf16(source, sourceEncoding, temporary, units);
          memcpy(destination, temporary, written * sizeof(uint16_t));
          IQZFree(temporary);
        }
      }
    }
  } else {
    ToBytes(source, sourceEncoding, outputFormat, static_cast<uint8_t*>(destination),
            destinationBytes);
  }
  // Releases the aligned copy made for an unaligned UTF-16 source.
  IQZFree(aligned);
  // The result is QZX_OK whether or not an allocation failed.
  return QZX_OK;
}
