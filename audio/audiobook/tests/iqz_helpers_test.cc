/*
 * Checks the IQZ helpers against exact results: the eight-byte CircBuf ring with its read and
 * write counters, the zero-filling allocator, number-to-text conversion, and the string and memory
 * routines. Each test builds fresh buffers and reads back only through the helper functions. This
 * pins down edge behaviour such as return pointers, missing terminators, wrap positions and
 * counter rebasing.
 */
#include "audio/audiobook/iqz_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The string is sized to the request, then shrunk to the count IQZCircBufRead reports, so a short
// read gives a shorter string.
std::string Read(CircBuf* buffer, uint32_t length) {
  std::string out(length, '\0');
  out.resize(IQZCircBufRead(buffer, out.data(), length));
  return out;
}

TEST(CircBufTest, EmptyBufferGivesNothing) {
  CircBuf buffer{};
  EXPECT_EQ(IQZCircBufGetDataLeft(&buffer), 0u);
  EXPECT_EQ(Read(&buffer, 4), "");
}

TEST(CircBufTest, HoldsEightBytesAtMost) {
  CircBuf buffer{};
  // Only eight of the ten bytes are taken, and once the ring is full a further write takes none.
  EXPECT_EQ(IQZCircBufWrite(&buffer, "0123456789", 10), 8u);
  EXPECT_EQ(IQZCircBufWrite(&buffer, "x", 1), 0u);
  EXPECT_EQ(Read(&buffer, 10), "01234567");
}

TEST(CircBufTest, WrapsAroundAndRebasesOnRead) {
  CircBuf buffer{};
  IQZCircBufWrite(&buffer, "abcde", 5);
  EXPECT_EQ(Read(&buffer, 3), "abc");
  // After five writes and three reads, two bytes remain. Six more fill the ring from position 5,
  // wrapping to 0.
  EXPECT_EQ(IQZCircBufWrite(&buffer, "FGHIJK", 6), 6u);
  // Positions 5, 6, 7, then 0, 1, 2.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.data), 3), "IJK");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.data) + 5, 3), "FGH");
  EXPECT_EQ(Read(&buffer, 8), "deFGHIJK");
  // The read counter keeps counting past the ring size: 3 + 8 = 11.
  EXPECT_EQ(buffer.readCount, 11u);
  EXPECT_EQ(Read(&buffer, 1), "");
  // The empty read that follows rebases both counters modulo 8: 11 becomes 3, and the writes, 5 +
  // 6 = 11, also become 3.
  EXPECT_EQ(buffer.readCount, 3u);
  EXPECT_EQ(buffer.writeCount, 3u);
}

TEST(CircBufTest, FlushEmpties) {
  CircBuf buffer{};
  IQZCircBufWrite(&buffer, "abc", 3);
  IQZCircBufFlushData(&buffer);
  EXPECT_EQ(IQZCircBufGetDataLeft(&buffer), 0u);
  EXPECT_EQ(Read(&buffer, 3), "");
}

TEST(IqzMemoryTest, MallocZeroFillsAndFreeIgnoresNull) {
  auto* block = static_cast<uint8_t*>(IQZMalloc(64));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(block[i], 0) << i;
  IQZFree(block);
  IQZFree(nullptr);
}

TEST(IqzNumberTest, ToText) {
  struct Case {
    bool is_signed;
    int64_t value;
    int radix;
    const char* text;
  };
  const Case cases[] = {
      {false, 0, 10, "0"},
      {false, 255, 16, "FF"},
      {false, 0xFFFFFFFF, 2, "11111111111111111111111111111111"},
      {false, 0xFFFFFFFF, 10, "4294967295"},
      {false, 35, 36, "Z"},
      {true, -255, 16, "-FF"},
      {true, 0, 10, "0"},
      {true, INT32_MIN, 10, "-2147483648"},
      {true, INT32_MAX, 10, "2147483647"},
  };
  for (const Case& c : cases) {
    char buffer[40];
    // Prefilling with 'x' makes a missing terminator fail the string comparison.
    memset(buffer, 'x', sizeof(buffer));
    const char* result = c.is_signed
                             ? IQZLtoa(static_cast<int32_t>(c.value), buffer, c.radix)
                             : IQZUltoa(static_cast<uint32_t>(c.value), buffer, c.radix);
    EXPECT_EQ(result, buffer);
    EXPECT_STREQ(buffer, c.text) << c.value << " radix " << c.radix;
  }
}

TEST(IqzStringTest, ComparisonsUseUnsignedBytesAndGiveSigns) {
  const uint8_t high[] = {1, 0x80};
  const uint8_t low[] = {1, 0x7F};
  EXPECT_EQ(IQZMemcmp(high, low, 2), 1);
  EXPECT_EQ(IQZMemcmp(low, high, 2), -1);
  EXPECT_EQ(IQZMemcmp(low, high, 1), 0);
  EXPECT_EQ(IQZMemcmp(low, high, 0), 0);
  EXPECT_EQ(IQZStrcmp("title", "title"), 0);
  EXPECT_EQ(IQZStrcmp("a", "z"), -1);
  // Byte 0x90 sorts above 'a' only because bytes are compared unsigned.
  EXPECT_EQ(IQZStrcmp("\x90", "a"), 1);
  EXPECT_EQ(IQZStrncmp("author", "auth", 4), 0);
  EXPECT_EQ(IQZStrncmp("abc", "abd", 3), -1);
}

TEST(IqzStringTest, CopiesAndSearches) {
  char buffer[16];
  // The returned pointer is past the terminator: "abc" and its zero take four bytes.
  EXPECT_EQ(IQZStrcpy(buffer, "abc"), buffer + 4);
  EXPECT_STREQ(buffer, "abc");

  memset(buffer, 'x', sizeof(buffer));
  EXPECT_EQ(IQZStrncpy(buffer, "abcdef", 3), buffer);
  EXPECT_EQ(std::string(buffer, 4), "abcx");  // no terminator, no padding

  const char* text = "narrator";
  // An empty needle gives null, not the start of the text.
  EXPECT_EQ(IQZStrstr(text, ""), nullptr);
  EXPECT_EQ(IQZStrstr(text, "tor"), text + 5);
  EXPECT_EQ(IQZStrstr("ab", "abc"), nullptr);
  EXPECT_EQ(IQZStrchr(text, 'r'), text + 2);
  EXPECT_EQ(IQZStrchr(text, 0), text + 8);
  // The searched character is not narrowed to a byte, so 'r' + 256 finds nothing.
  EXPECT_EQ(IQZStrchr(text, 'r' + 256), nullptr);
  EXPECT_EQ(IQZStrlen(text), 8u);

  char mixed[] = "AbZ\xC4@[";
  // Only ASCII A to Z are lowered; 0xC4, '@' and '[' stay as they are.
  EXPECT_STREQ(IQZStrlwr(mixed), "abz\xC4@[");
  char joined[16] = "ab";
  EXPECT_STREQ(IQZStrcat(joined, "cd"), "abcd");

  char cleared[4] = {1, 2, 3, 4};
  IQZMemset(cleared, 0, 3);
  EXPECT_EQ(cleared[2], 0);
  EXPECT_EQ(cleared[3], 4);
  char copied[4] = {9, 9, 9, 9};
  // A negative length copies nothing.
  IQZMemcpy(copied, "ab", -1);
  EXPECT_EQ(copied[0], 9);
}

}  // namespace
