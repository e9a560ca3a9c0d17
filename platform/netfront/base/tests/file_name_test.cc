#include "platform/netfront/base/file_name.h"

#include <gtest/gtest.h>

#include <string>

namespace nfkit {
namespace {

TEST(SafeFileNameTest, HiddenCharactersAndLeadingDotsGo) {
  struct Case {
    std::string name;
    std::string safe;
  };
  const Case cases[] = {
      {"book.prc", "book.prc"},
      {"Book \xC3\xA9t\xC3\xA9 v1.2.prc", "Book \xC3\xA9t\xC3\xA9 v1.2.prc"},
      // Bidirectional embeddings, overrides and isolates.
      {"book\xE2\x80\xAEtxt.prc", "book_txt.prc"},        // U+202E
      {"\xE2\x80\xAA" "a\xE2\x81\xA9.prc", "_a_.prc"},     // U+202A, U+2069
      // Other format characters, in every length of UTF-8, and the C1 controls.
      {"a\xC2\xAD" "b.prc", "a_b.prc"},                    // U+00AD
      {"a\xE2\x80\x8B\xE2\x80\x8F" "b.prc", "a__b.prc"},   // U+200B, U+200F
      {"\xEF\xBB\xBF" "book.prc", "_book.prc"},            // U+FEFF
      {"a\xF3\xA0\x80\x81" "b.prc", "a_b.prc"},            // U+E0001
      {"a\xC2\x85" "b.prc", "a_b.prc"},                    // U+0085
      // Next to them, what is no format character stays.
      {"a\xE2\x80\x90\xE2\x81\xB0.prc", "a\xE2\x80\x90\xE2\x81\xB0.prc"},  // U+2010, U+2070
      // Bytes that are not UTF-8 stay for whoever shows the name.
      {"a\xFF\xE2\x80" "b.prc", "a\xFF\xE2\x80" "b.prc"},
      // No leading dot: the file would be hidden.
      {".hidden.prc", "hidden.prc"},
      {"...book.prc", "book.prc"},
      {"\xE2\x80\x8B.prc", "_.prc"},
      {".", ""},
      {"...", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SafeFileName(c.name), c.safe) << ::testing::PrintToString(c.name);
  }
}

}  // namespace
}  // namespace nfkit
