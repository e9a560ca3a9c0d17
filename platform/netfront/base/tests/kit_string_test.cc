/*
 * Exercises the kit's C string types: a growable TString built by appends, copied and deleted, and
 * a counted TFixedString whose characters sit right after its header and which is freed by its
 * last use. Each test reads the heap's InUse before and after to show the strings give back all
 * they took.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/include/app/nf_base.h"

namespace {

// Copies the locked characters out and unlocks at once, so the returned text outlives the lock.
std::string TextOf(TString* s) {
  std::string text = String_Lock(s);
  String_Unlock(s);
  return text;
}

TEST(KitStringTest, BuildsTextFromPiecesAndNumbers) {
  int64_t before = nfkit::Heap::Kit().InUse();
  TString* s = String_NewCS("size=");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(String_AppendInt(s, INT32_MIN), NF_OK);
  EXPECT_EQ(String_AppendCS(s, ";"), NF_OK);
  EXPECT_EQ(String_AppendInt(s, 0), NF_OK);
  EXPECT_EQ(String_AppendCSLength(s, "\xF0\x9F\x98\x80 and more", 4),
            NF_OK);  // one 4-byte character
  EXPECT_EQ(TextOf(s), "size=-2147483648;0\xF0\x9F\x98\x80");
  // Length counts bytes: 5 for "size=", 11 for the number, 1 for ";", 1 for "0" and 4 for the last
  // character make 22.
  EXPECT_EQ(String_Length(s), 22);

  // Appending the string to itself survives the move of its text.
  for (int i = 0; i < 6; ++i)
    ASSERT_EQ(String_AppendCSLength(s, String_Lock(s), String_Length(s)), NF_OK);
  // Six doublings of 22 bytes give 22 * 2^6.
  EXPECT_EQ(String_Length(s), 22 * 64);
  EXPECT_EQ(TextOf(s).substr(22, 22), "size=-2147483648;0\xF0\x9F\x98\x80");

  TString* copy = String_Copy(s);
  String_Delete(s);
  EXPECT_EQ(String_Length(copy), 22 * 64);
  String_Delete(copy);
  EXPECT_EQ(nfkit::Heap::Kit().InUse(), before);
}

TEST(KitStringTest, RefusesWhatIsNotThere) {
  EXPECT_EQ(String_NewCS(nullptr), nullptr);
  EXPECT_EQ(String_NewCSLength(nullptr, 3), nullptr);
  EXPECT_EQ(String_NewCSLength("abc", -1), nullptr);
  EXPECT_EQ(String_AppendCS(nullptr, "x"), NF_E_FAILED);
  TString* empty = String_New();
  EXPECT_EQ(TextOf(empty), "");
  EXPECT_EQ(String_AppendCS(empty, nullptr), NF_E_FAILED);
  String_Delete(empty);
  String_Delete(nullptr);
}

TEST(FixedStringTest, CharactersFollowTheHeaderAndTheLastUseFreesIt) {
  int64_t before = nfkit::Heap::Kit().InUse();
  TFixedString* s = TFixedString_New("http://example.org/page", 18);
  ASSERT_NE(s, nullptr);
  // The characters begin 16 bytes after the header's start; only 18 of the given bytes are taken,
  // and reading them as a C string shows a terminator follows them.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s) + 16), "http://example.org");
  EXPECT_EQ(TFixedString_Chars(s), reinterpret_cast<const char*>(s) + 16);
  EXPECT_EQ(s->length, 18);
  TFixedString_Use(s, 1);
  TFixedString_Use(s, -1);
  // A new fixed string starts with one use, so +1 then -1 leaves that one.
  EXPECT_EQ(s->uses, 1);
  TFixedString_Use(s, -1);
  EXPECT_EQ(nfkit::Heap::Kit().InUse(), before);
  TFixedString_Use(nullptr, -1);
}

}  // namespace
