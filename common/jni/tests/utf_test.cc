#include "common/jni/utf.h"

#include <gtest/gtest.h>

namespace tessar::jni {
namespace {

TEST(Utf8ToUtf16, Table) {
  struct Case {
    std::string in;
    std::u16string out;
  } cases[] = {
      {"", u""},
      {"abc", u"abc"},
      {"\xC3\xA9", u"\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\xFF", u"\uFFFD"},                  // never a lead byte
      {"\x80z", u"\uFFFDz"},                // stray continuation
      {"\xC0\x80", u"\uFFFD\uFFFD"},        // overlong NUL: C0 is never valid
      {"\xE0\x80\x80", u"\uFFFD"},          // overlong form
      {"\xED\xA0\x80", u"\uFFFD"},          // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD"},      // past U+10FFFF
      {"\xE2\x82", u"\uFFFD"},              // truncated at the end
      {"\xE2z", u"\uFFFDz"},                // truncated before an ASCII byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.in), c.out) << testing::PrintToString(c.in);
  }
}

TEST(Utf16ToUtf8, Table) {
  struct Case {
    std::u16string in;
    std::string out;
  } cases[] = {
      {u"", ""},
      {u"a\u00E9\u20AC", "a\xC3\xA9\xE2\x82\xAC"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {std::u16string(1, u'\xD83D'), "\xEF\xBF\xBD"},  // lone high surrogate
      {std::u16string(1, u'\xDE00') + u"x", "\xEF\xBF\xBDx"},  // lone low surrogate
      {std::u16string(1, u'\0'), std::string(1, '\0')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf16ToUtf8(c.in), c.out);
  }
}

}  // namespace
}  // namespace tessar::jni
