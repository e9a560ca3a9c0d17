/*
 * Tests for reading HTTP dates in each format servers send, and for the cookie file's date form,
 * which is written and read back strictly. Dates become signed seconds since 1970, from 1601 up to
 * kLatestDate.
 */
#include "platform/netfront/store/http_date.h"

#include <gtest/gtest.h>

namespace nfkit::store {
namespace {

constexpr int64_t k1994 = 784111777;  // Sun, 06 Nov 1994 08:49:37 GMT

TEST(HttpDateTest, ReadsTheFormsServersWrite) {
  const struct {
    const char* text;
    int64_t seconds;
  } dates[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", k1994},           // RFC 1123
      {"Sunday, 06-Nov-94 08:49:37 GMT", k1994},          // RFC 850
      {"Sun Nov  6 08:49:37 1994", k1994},                // asctime
      {"Sun, 06-Nov-1994 08:49:37 GMT", k1994},           // the old cookie form
      {"06 Nov 1994 08:49:37 GMT", k1994},                // the cookie file's form
      {"sun, 6 nov 1994 8:49:37 gmt", k1994},
      {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
      {"Tue, 29 Feb 2000 12:00:00 GMT", 951825600},
      {"Wed, 01 Jan 2048 00:00:00 GMT", 2461449600},
      {"Thu, 01-Jan-37 00:00:00 GMT", 2114380800},         // two-digit years below 70: 20xx
      {"Fri, 31 Dec 9999 23:59:59 GMT", kLatestDate},
      {"Mon, 01 Jan 1601 00:00:00 GMT", -11644473600},
  };
  // Names of days and months are read without case, and a day or hour may be one digit.
  for (const auto& date : dates) {
    std::optional<int64_t> seconds = ParseHttpDate(date.text);
    ASSERT_TRUE(seconds) << date.text;
    EXPECT_EQ(*seconds, date.seconds) << date.text;
  }
  // Rejected: text with no time, hour 25, 31 November, 29 February in 2001, a year before 1601 and
  // a five-digit year.
  const char* notDates[] = {
      "", "0", "-1", "tomorrow", "Sun, 06 Nov 1994", "06 Nov 1994 25:00:00 GMT",
      "Sun, 31 Nov 1994 08:49:37 GMT", "Tue, 29 Feb 2001 12:00:00 GMT",
      "Sun, 06 Nov 1600 08:49:37 GMT", "Sun, 06 Nov 19944 08:49:37 GMT",
  };
  for (const char* text : notDates) EXPECT_FALSE(ParseHttpDate(text)) << text;
}

TEST(HttpDateTest, TheCookieFileFormRoundTripsAndIsReadStrictly) {
  EXPECT_EQ(FormatCookieFileDate(k1994), "06 Nov 1994 08:49:37 GMT");
  EXPECT_EQ(FormatCookieFileDate(951825600), "29 Feb 2000 12:00:00 GMT");
  // Times past the range are clamped to the last second of 9999, and times before 1970 to 1970.
  EXPECT_EQ(FormatCookieFileDate(INT64_MAX), "31 Dec 9999 23:59:59 GMT");
  EXPECT_EQ(FormatCookieFileDate(-5), "01 Jan 1970 00:00:00 GMT");
  for (int64_t seconds : {int64_t{0}, k1994, int64_t{951825600}, kLatestDate}) {
    EXPECT_EQ(ParseCookieFileDate(FormatCookieFileDate(seconds)), seconds);
  }
  // Only the exact written form is read back: a two-digit day, a capitalized month, GMT, a real
  // day of the month and minutes below 60.
  EXPECT_FALSE(ParseCookieFileDate("6 Nov 1994 08:49:37 GMT"));
  EXPECT_FALSE(ParseCookieFileDate("06 nov 1994 08:49:37 GMT"));
  EXPECT_FALSE(ParseCookieFileDate("06 Nov 1994 08:49:37 UTC"));
  EXPECT_FALSE(ParseCookieFileDate("31 Apr 1994 08:49:37 GMT"));
  EXPECT_FALSE(ParseCookieFileDate("06 Nov 1994 08:60:37 GMT"));
}

}  // namespace
}  // namespace nfkit::store
