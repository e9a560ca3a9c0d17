// Addresses as pages write them, made absolute in the page's character set.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "platform/netfront/base/charsets.h"
#include "platform/netfront/include/app/nf_app.h"
#include "platform/netfront/include/app/nf_base.h"

namespace {

// One row of the table: the text as a page writes it, the character set number of the page, and
// the absolute address expected.
struct Case {
  const char* text;
  int32_t charset;
  const char* expected;  // null: no address
};

TEST(HtmlUrlTest, TextIsResolvedAgainstTheBaseWithItsQueryInThePagesCharacterSet) {
  const std::string baseText = "http://example.org/dir/page.html?x#top";
  // The base is a counted fixed string; the test's own use of it is given back by the last line
  // with TFixedString_Use(base, -1).
  TFixedString* base = TFixedString_New(baseText.data(), static_cast<int32_t>(baseText.size()));
  ASSERT_NE(base, nullptr);
  const Case cases[] = {
      {"next.html", TCHARSET_UTF8, "http://example.org/dir/next.html"},
      {"  ../up?a=1  \n", 0, "http://example.org/up?a=1"},
      {"http://other.example/", TCHARSET_UTF8, "http://other.example/"},
      // The path is UTF-8 whatever the page; the query follows the page's character set.
      {"\xD0\xB4?q=\xD0\xB4", 2251, "http://example.org/dir/%D0%B4?q=%E4"},
      {"?q=\xD0\xB4", TCHARSET_UTF8, "http://example.org/dir/page.html?q=%D0%B4"},
      {"?q=\xE2\x82\xAC#\xE2\x82\xAC", 4, "http://example.org/dir/page.html?q=%26%238364%3B#%E2%82%AC"},
      {"?q=\xE6\x97\xA5", 17, "http://example.org/dir/page.html?q=%93%FA"},
      {"   ", TCHARSET_UTF8, nullptr},
      {"http://[broken", TCHARSET_UTF8, nullptr},
  };
  for (const Case& c : cases) {
    // Seeded with a non-null value so that the null check below proves the call itself writes null
    // when the text holds no address.
    TFixedString* out = reinterpret_cast<TFixedString*>(1);
    ASSERT_EQ(slim_www_make_html_url(c.text, static_cast<int32_t>(strlen(c.text)), base, c.charset,
                                     &out),
              NF_OK)
        << c.text;
    if (c.expected == nullptr) {
      EXPECT_EQ(out, nullptr) << c.text;
    } else {
      ASSERT_NE(out, nullptr) << c.text;
      EXPECT_STREQ(TFixedString_Chars(out), c.expected);
      // Each address handed back starts with a single use, which belongs to the caller.
      EXPECT_EQ(out->uses, 1);
    }
    // Called for every row, including those where out is null because the text held no address.
    TFixedString_Use(out, -1);
  }
  TFixedString* out = nullptr;
  // A null text, a negative length, a null base and a null output pointer each give NF_E_FAILED
  // rather than an empty address.
  EXPECT_EQ(slim_www_make_html_url(nullptr, 0, base, 0, &out), NF_E_FAILED);
  EXPECT_EQ(slim_www_make_html_url("a", -1, base, 0, &out), NF_E_FAILED);
  EXPECT_EQ(slim_www_make_html_url("a", 1, nullptr, 0, &out), NF_E_FAILED);
  EXPECT_EQ(slim_www_make_html_url("a", 1, base, 0, nullptr), NF_E_FAILED);
  // Only `length` bytes count.
  ASSERT_EQ(slim_www_make_html_url("abc", 1, base, 0, &out), NF_OK);
  // Only the first byte, "a", is read, so it resolves beside page.html in /dir/.
  EXPECT_STREQ(TFixedString_Chars(out), "http://example.org/dir/a");
  TFixedString_Use(out, -1);
  TFixedString_Use(base, -1);
}

TEST(CharsetsTest, NamesAndNumbersOfTheCharacterSetsPagesUse) {
  // 2251 here is the same number the windows-1251 row of the table above passes as its page's
  // character set.
  EXPECT_EQ(nfkit::charsets::NumberOf("UTF-8"), 106);
  EXPECT_EQ(nfkit::charsets::NumberOf("windows-1251"), 2251);
  EXPECT_EQ(nfkit::charsets::NumberOf("Shift_JIS"), 17);
  EXPECT_EQ(nfkit::charsets::NumberOf("x-unknown"), 0);
  EXPECT_EQ(nfkit::charsets::NameOf(2252), "WINDOWS-1252");
  EXPECT_EQ(nfkit::charsets::NameOf(99999), "");
  using nfkit::charsets::FromUtf8;
  using nfkit::charsets::Unmappable;
  // Under kReference a character the target set cannot hold is written as a decimal character
  // reference; the rest is converted.
  EXPECT_EQ(FromUtf8("caf\xC3\xA9 \xE6\x97\xA5", 4, Unmappable::kReference), "caf\xE9 &#26085;");
  EXPECT_EQ(FromUtf8("\xE6\x97\xA5", 106, Unmappable::kReference), "\xE6\x97\xA5");
  EXPECT_EQ(FromUtf8("a\xFF\xC3", 4, Unmappable::kReference), "a\xFF\xC3");  // not UTF-8: kept
}

}  // namespace
