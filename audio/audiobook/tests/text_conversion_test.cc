/*
 * Tests text conversion through ConvertUnicodeString and through the individual operations.
 * Convert places each source in an aligned, zero-padded buffer and fills the destination with
 * guard bytes. It checks that nothing past the capacity changed and returns the output up to its
 * terminator. The table covers byte order marks, surrogates, invalid and overlong UTF-8, "&#NNN"
 * escapes, the two Windows-1252 signs and tight capacities. Further tests check that return values
 * count the terminator, that unaligned UTF-16 buffers work, that a null handle yields 8-bit text,
 * and where the escape reader leaves its cursor.
 */
#include "audio/audiobook/text_conversion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "audio/audiobook/file_handle.h"

namespace {

// UTF-16 units in host order, as bytes.
std::string Units(std::initializer_list<uint16_t> units) {
  std::string out;
  // Units are copied in host order, so a first unit of 0xFFFE reads as a swapped byte order mark
  // on any host.
  for (uint16_t u : units) out.append(reinterpret_cast<const char*>(&u), 2);
  return out;
}

// Runs ConvertUnicodeString into a destination of `bytes` bytes (with guard bytes after it) and
// returns what was written up to and including the terminator.
std::string Convert(const std::string& source, uint32_t sourceEncoding, uint32_t outputFormat,
                    uint32_t bytes) {
  QZXFileHandle handle{};
  handle.unicodeFormat = outputFormat;
  // Four zero bytes end the text whether it is read as bytes or as 16-bit units, even when the
  // source has an odd length.
  std::string padded = source + std::string(4, '\0');
  // Copying into a uint16_t vector gives the UTF-16 readers aligned units without taking the
  // unaligned path.
  std::vector<uint16_t> aligned_source((padded.size() + 1) / 2 + 1, 0);
  memcpy(aligned_source.data(), padded.data(), padded.size());
  // Eight extra units of 0xEEEE after the capacity serve as guard bytes.
  std::vector<uint16_t> destination(bytes / 2 + 8, 0xEEEE);
  EXPECT_EQ(ConvertUnicodeString(&handle, destination.data(), bytes, aligned_source.data(),
                                 sourceEncoding),
            0);
  const char* out = reinterpret_cast<const char*>(destination.data());
  // Nothing beyond the capacity is touched.
  for (size_t i = bytes; i < bytes + 8; ++i) EXPECT_EQ(static_cast<uint8_t>(out[i]), 0xEE) << i;
  if (outputFormat == kEncodingUtf16) {
    size_t units = 0;
    while (units < bytes / 2 && destination[units] != 0) ++units;
    // When no terminator appears within the capacity, the output counts as "(untouched)"; with a
    // capacity under 2 bytes, UTF-16 output has no units at all.
    return units < bytes / 2 ? std::string(out, 2 * units + 2) : "(untouched)";
  }
  size_t n = 0;
  while (n < bytes && out[n] != 0) ++n;
  return n < bytes ? std::string(out, n + 1) : "(untouched)";
}

std::string Z(const std::string& text) { return text + std::string(1, '\0'); }
std::string Z16(const std::string& units) { return units + std::string(2, '\0'); }

// Any output format other than UTF-8 and UTF-16 counts as 8-bit, so 0 is used for it.
constexpr uint32_t k8 = 0;
constexpr uint32_t kU8 = kEncodingUtf8;
constexpr uint32_t kU16 = kEncodingUtf16;

TEST(TextConversionTest, Table) {
  const std::string cafe = "Caf\xC3\xA9";
  const std::string smile = "\xF0\x9F\x98\x80";
  const std::string swapped_ab = Units({0xFFFE, 0x4100, 0x4200});
  struct Case {
    const char* name;
    std::string source;
    uint32_t from;
    uint32_t to;
    uint32_t bytes;
    std::string expected;
  };
  const Case cases[] = {
      {"utf8 to utf16", cafe, kU8, kU16, 64, Z16(Units({'C', 'a', 'f', 0xE9}))},
      {"utf8 to 8-bit, no room for e-acute", cafe, kU8, k8, 4, Z("Caf")},
      {"utf8 to 8-bit", cafe, kU8, k8, 64, Z("Caf\xE9")},
      {"bom dropped in utf16", "\xEF\xBB\xBFHi", kU8, kU16, 64, Z16(Units({'H', 'i'}))},
      {"bom dropped in 8-bit", "\xEF\xBB\xBFHi", kU8, k8, 64, Z("Hi")},
      {"bom copied in utf8", "\xEF\xBB\xBFHi", kU8, kU8, 64, Z("\xEF\xBB\xBFHi")},
      {"4-byte char to pair", smile, kU8, kU16, 64, Z16(Units({0xD83D, 0xDE00}))},
      {"4-byte char dropped in 8-bit", "a" + smile + "b", kU8, k8, 64, Z("ab")},
      {"4-byte char copied in utf8", smile, kU8, kU8, 64, Z(smile)},
      {"pair needs room for both units", smile, kU8, kU16, 5, Z16(Units({}))},
      {"swapped utf16 to utf8", swapped_ab, kU16, kU8, 64, Z("AB")},
      {"swapped utf16 to utf16", swapped_ab, kU16, kU16, 64, Z16(Units({'A', 'B'}))},
      {"swapped utf16 to 8-bit", swapped_ab, kU16, k8, 64, Z("AB")},
      {"high surrogate eats the next", Units({0xD800, 'A', 'B'}), kU16, kU8, 64, Z("B")},
      {"lone low surrogate", Units({0xDC00, 'A'}), kU16, kU16, 64, Z16(Units({'A'}))},
      {"odd-length utf16 ends on its padding", Units({'A', 'B'}) + "C", kU16, kU8, 64, Z("ABC")},
      {"pair to utf8", Units({0xD83D, 0xDE00}), kU16, kU8, 64, Z(smile)},
      {"pair dropped in 8-bit", Units({'x', 0xD83D, 0xDE00}), kU16, k8, 64, Z("x")},
      {"noncharacters dropped", Units({0xFDD0, 'a', 0xFFFF}), kU16, kU8, 64, Z("a")},
      {"escape", "R&#65;D", k8, kU8, 64, Z("RAD")},
      {"escape modulo 256", "&#8364;", k8, kU8, 64, Z("\xC2\xAC")},
      {"escape of zero ends", "a&#0;b", k8, kU8, 64, Z("a")},
      {"ampersand alone", "a&b", k8, kU8, 64, Z("a&b")},
      {"escape without digits ends", "x&#y", k8, kU8, 64, Z("x")},
      {"text ends inside the digits", "x&#12", k8, kU8, 64, Z("x")},
      {"long escape keeps its value modulo 256",
       "<&#" + std::string(400, '9') + "9;>", k8, k8, 64, Z("<\xFF>")},
      {"escape may be dropped", "a&#7;b", k8, kU8, 64, Z("ab")},
      {"euro to utf8", "\x80", k8, kU8, 64, Z("\xE2\x82\xAC")},
      {"euro to utf16", "\x80", k8, kU16, 64, Z16(Units({0x20AC}))},
      {"euro to 8-bit", "\x80", k8, k8, 64, Z("\xA4")},
      {"trade mark to utf8", "\x99", k8, kU8, 64, Z("\xE2\x84\xA2")},
      {"trade mark to 8-bit", "\x99", k8, k8, 64, Z("\xAE")},
      {"controls dropped from 8-bit", "a\x01\x7F\x81\x9F" "b", k8, kU8, 64, Z("ab")},
      {"latin-1 to utf8", "\xE9t\xE9", k8, kU8, 64, Z("\xC3\xA9t\xC3\xA9")},
      {"utf8 capacity 3", "ab\xC3\xA9", kU8, kU8, 3, Z("ab")},
      {"utf16 in 7 bytes: 2 characters", "abcdef", k8, kU16, 7, Z16(Units({'a', 'b'}))},
      {"utf16 in 1 byte: untouched", "abc", k8, kU16, 1, "(untouched)"},
      {"8-bit capacity 0: untouched", "abc", k8, k8, 0, "(untouched)"},
      {"output format 2 is 8-bit", cafe, kU8, 2, 64, Z("Caf\xE9")},
      {"binary source read as 8-bit", "ab", kEncodingBinary, kU8, 64, Z("ab")},
      {"controls kept in unicode", "a\tb", kU8, kU8, 64, Z("a\tb")},
      {"controls dropped in 8-bit", "a\tb", kU8, k8, 64, Z("ab")},
      {"overlong two-byte form folded", "a\xC1\x81", kU8, kU8, 64, Z("aA")},
      {"encoded zero dropped", "a\xC0\x80" "b", kU8, kU8, 64, Z("ab")},
      {"stray continuation dropped", "a\x80" "b\xFE", kU8, kU8, 64, Z("ab")},
      {"truncated sequence ends", "a\xE2\x82", kU8, kU16, 64, Z16(Units({'a'}))},
      {"five-byte lead skipped", "a\xF8\x88\x80\x80\x80" "b", kU8, kU16, 64,
       Z16(Units({'a', 'b'}))},
      {"three-byte char dropped in 8-bit", "a\xE2\x82\xAC" "b", kU8, k8, 64, Z("ab")},
      {"surrogate spelled in utf8 dropped", "a\xED\xA0\x80" "b", kU8, kU16, 64,
       Z16(Units({'a', 'b'}))},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Convert(c.source, c.from, c.to, c.bytes), c.expected) << c.name;
  }
}

TEST(TextConversionTest, OperationsCountTheTerminator) {
  uint16_t units[8];
  // "Caf" and e-acute are four units plus the terminator, giving 5.
  EXPECT_EQ(ConvertUTF8toUTF16(reinterpret_cast<const uint8_t*>("Caf\xC3\xA9"), units, 8, 1), 5u);
  // With pairs disallowed, the emoji is dropped and only the terminator is counted.
  EXPECT_EQ(ConvertUTF8toUTF16(reinterpret_cast<const uint8_t*>("\xF0\x9F\x98\x80"), units, 8, 0),
            1u);  // pairs not allowed: dropped
  const uint16_t pair[] = {0xD83D, 0xDE00, 'a', 0};
  // Pairs disallowed: the pair is dropped, 'a' is kept, and with the terminator that makes 2.
  EXPECT_EQ(TruncateUTF16String(pair, units, 8, 0), 2u);
  EXPECT_EQ(units[0], 'a');
  uint8_t bytes[4];
  // A capacity of 0 returns 0 and writes nothing, not even a terminator.
  EXPECT_EQ(TruncateASCIIstring(reinterpret_cast<const uint8_t*>("abc"), bytes, 0), 0u);
}

TEST(TextConversionTest, UnalignedBuffersAndNullHandle) {
  // A UTF-16 source and destination at odd addresses.
  alignas(2) char source[16] = {};
  std::string ab = Units({'A', 'B', 0});
  memcpy(source + 1, ab.data(), ab.size());
  alignas(2) char destination[16];
  memset(destination, 0x55, sizeof(destination));
  QZXFileHandle handle{};
  handle.unicodeFormat = kEncodingUtf16;
  // 8 bytes give 4 units at an odd address. The result goes through a temporary buffer, and only
  // the 3 written units are copied back.
  ConvertUnicodeString(&handle, destination + 1, 8, source + 1, kEncodingUtf16);
  EXPECT_EQ(std::string(destination + 1, 6), ab);
  // destination[9] lies just past the 8-byte capacity that starts at destination + 1.
  EXPECT_EQ(destination[9], 0x55);

  char out[8];
  ConvertUnicodeString(nullptr, out, sizeof(out), "\xC3\xA9", kEncodingUtf8);
  EXPECT_STREQ(out, "\xE9");  // a null handle gives 8-bit text
}

TEST(TextConversionTest, EscapeReaderMovesPastTheClosingCharacter) {
  const uint8_t* text = reinterpret_cast<const uint8_t*>("#321;x");
  const uint8_t* cursor = text;
  // The cursor starts at '#', and 321 % 256 = 65. Any non-digit after the digits closes the escape
  // and is consumed, leaving the cursor at 'x'.
  EXPECT_EQ(ExtractCrapscii(&cursor), 321u % 256);
  EXPECT_EQ(cursor, text + 5);
  cursor = reinterpret_cast<const uint8_t*>("#;");
  // No digit follows '#', so the result is 0; the reader returns before it moves the cursor.
  EXPECT_EQ(ExtractCrapscii(&cursor), 0u);
}

}  // namespace
