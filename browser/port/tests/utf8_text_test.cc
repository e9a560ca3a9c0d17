/*
 * Checks how UTF8ToUCS2 handles one- to three-byte characters and what it refuses, and the byte
 * cut that DecodeKitText applies to the kit's text.
 */
#include "browser/port/utf8_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each character takes at least one byte, so the byte count plus one is always enough room; only
// the count the decoder reports is kept.
std::vector<uint16_t> Decode(const std::string& bytes) {
  std::vector<uint16_t> out(bytes.size() + 1, 0xDEAD);
  int32_t count = UTF8ToUCS2(out.data(), bytes.data(), static_cast<int32_t>(bytes.size()));
  out.resize(count);
  return out;
}

TEST(Utf8TextTest, DecodesUpToThreeBytesAndRefusesTheRest) {
  // "\xC3\x29" decodes as ((0xC3 & 0x1F) << 6) | (0x29 & 0x3F) = 0xC0 | 0x29 = 0xE9, because the
  // second byte is never checked.
  struct Case { const char* name; std::string bytes; std::vector<uint16_t> characters; } cases[] = {
      {"ascii", "Ab1", {'A', 'b', '1'}},
      {"two bytes", "\xC3\xA9", {0xE9}},
      {"three bytes", "x\xE2\x82\xAC", {'x', 0x20AC}},
      {"continuation bytes unchecked", "\xC3\x29", {0xE9}},
      {"continuation byte as lead", "ab\x80", {}},
      {"four-byte character anywhere", "abc\xF0\x9F\x98\x80z", {}},
      {"incomplete last character dropped", "ab\xE2\x82", {'a', 'b'}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Decode(c.bytes), c.characters) << c.name;
}

TEST(Utf8TextTest, KitTextIsCutAt4096BytesButKeepsACharacterStartingBeforeTheCut) {
  // WAVE_TEXT_MAX-1 ASCII bytes put the lead byte of the two-byte é at the last index before the
  // cut, so its second byte lies past the cut but within the length.
  std::string text(WAVE_TEXT_MAX - 1, 'a');
  text += "\xC3\xA9tail";
  int32_t count = netfront_port::DecodeKitText(text.data(), static_cast<int32_t>(text.size()));
  ASSERT_EQ(count, WAVE_TEXT_MAX);
  EXPECT_EQ(netfront_port::DecodedText()[WAVE_TEXT_MAX - 1], 0xE9);

  // The same character cut by the true end of the text is not read past it.
  std::string cut(WAVE_TEXT_MAX - 1, 'a');
  cut += "\xC3";
  // Copied into a vector so no terminating byte follows the lone 0xC3; the decoder must stop at
  // the length and drop it, leaving WAVE_TEXT_MAX-1 characters.
  std::vector<char> exact(cut.begin(), cut.end());
  EXPECT_EQ(netfront_port::DecodeKitText(exact.data(), static_cast<int32_t>(exact.size())), WAVE_TEXT_MAX - 1);
}

}  // namespace
