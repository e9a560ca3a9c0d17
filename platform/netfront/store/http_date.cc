/*
 * Converts between dates and seconds since 1970 UTC in the proleptic Gregorian calendar.
 * ParseHttpDate cuts the text into tokens at delimiters and fills time, day, month and year from
 * the first token that fits each. ToSeconds then checks the fields and converts them through
 * DaysFromCivil. FormatCookieFileDate goes the other way through CivilFromDays, and
 * ParseCookieFileDate accepts only that fixed 24-character form.
 */
#include "platform/netfront/store/http_date.h"

#include <stdio.h>

#include <algorithm>

namespace nfkit::store {
namespace {

constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

// 2000 is a leap year; 1900 is not.
bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int64_t year, int month) {  // month 1..12
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to the date of the proleptic Gregorian calendar (H. Hinnant's method).
int64_t DaysFromCivil(int64_t year, int month, int day) {
  // March is counted as the first month, so the leap day falls at the end of the year. For
  // example, 1970-01-01 becomes year 1969, era 4, yearOfEra 369 and dayOfYear 306, which gives
  // dayOfEra 135080. Then 4 * 146097 + 135080 - 719468 = 0.
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, int64_t* year, int* month, int* day) {
  days += 719468;
  // Subtracting 146096 makes the division round down for negative day counts.
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  *day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  *month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  *year = yearOfEra + era * 400 + (*month <= 2);
}

struct Civil {
  int64_t year;
  int month, day, hour, minute, second;
};

std::optional<int64_t> ToSeconds(const Civil& c) {
  // The month is checked before DaysInMonth indexes its table with it. A day such as 30 February
  // is rejected.
  if (c.month < 1 || c.month > 12 || c.day < 1 || c.day > DaysInMonth(c.year, c.month) ||
      c.hour > 23 || c.minute > 59 || c.second > 59) {
    return std::nullopt;
  }
  return DaysFromCivil(c.year, c.month, c.day) * 86400 + c.hour * 3600 + c.minute * 60 + c.second;
}

// The month whose English name `token` starts with (1..12), or 0.
int MonthOf(std::string_view token) {
  if (token.size() < 3) return 0;
  for (int i = 0; i < 12; ++i) {
    // The first letter is lowered on both sides; the second and third are lowered and compared
    // with the table's lowercase letters. So "NOVEMBER" gives 11 and "Ma" gives 0.
    if (Lower(token[0]) == Lower(kMonths[i][0]) && Lower(token[1]) == kMonths[i][1] &&
        Lower(token[2]) == kMonths[i][2]) {
      return i + 1;
    }
  }
  return 0;
}

// The delimiters of the cookie-date grammar: everything but digits, letters, ':' and bytes
// beyond ASCII or among the other controls.
bool IsDateDelimiter(unsigned char c) {
  // Digits 0x30 to 0x39 and ':' at 0x3A are not delimiters, so "08:49:37" stays one token, while
  // '-' splits "06-Nov-94" into three.
  return c == 0x09 || (c >= 0x20 && c <= 0x2F) || (c >= 0x3B && c <= 0x40) ||
         (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
}

// The number written by the leading digits of `token` when there are `least` to `most` of them
// and no digit follows; -1 otherwise. `digits` receives how many there were.
int64_t LeadingNumber(std::string_view token, size_t least, size_t most, size_t* digits = nullptr) {
  size_t n = 0;
  int64_t value = 0;
  while (n < token.size() && IsDigit(token[n])) {
    // It fails as soon as there are more than `most` digits, so "1994" with at most 2 gives -1
    // rather than 19.
    if (++n > most) return -1;
    value = value * 10 + (token[n - 1] - '0');
  }
  if (digits != nullptr) *digits = n;
  return n >= least ? value : -1;
}

// hh:mm:ss with one or two digits each, then anything that does not start with a digit.
bool ReadTime(std::string_view token, Civil* c) {
  int values[3];
  for (int i = 0; i < 3; ++i) {
    size_t digits = 0;
    int64_t value = LeadingNumber(token, 1, 2, &digits);
    // The fields are stored only after all three are read, so a failed time leaves `c` unchanged.
    // "8:5:3xyz" reads as 8, 5 and 3.
    if (value < 0) return false;
    values[i] = static_cast<int>(value);
    token.remove_prefix(digits);
    if (i < 2) {
      if (token.empty() || token[0] != ':') return false;
      token.remove_prefix(1);
    }
  }
  c->hour = values[0];
  c->minute = values[1];
  c->second = values[2];
  return true;
}

}  // namespace

std::optional<int64_t> ParseHttpDate(std::string_view text) {
  Civil c{};
  bool haveTime = false, haveDay = false, haveMonth = false, haveYear = false;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsDateDelimiter(static_cast<unsigned char>(text[i]))) ++i;
    size_t start = i;
    while (i < text.size() && !IsDateDelimiter(static_cast<unsigned char>(text[i]))) ++i;
    std::string_view token = text.substr(start, i - start);
    if (token.empty()) continue;
    // Each token is tried as a time, then a day of one or two digits, then a month, then a year of
    // two to four digits, and each field is taken once. For "Sunday, 06-Nov-94 08:49:37 GMT", the
    // tokens give day 6, month 11, year 94 and the time. "Sunday" and "GMT" fit nothing.
    if (!haveTime && ReadTime(token, &c)) {
      haveTime = true;
    } else if (int64_t day = LeadingNumber(token, 1, 2); !haveDay && day >= 0) {
      c.day = static_cast<int>(day);
      haveDay = true;
    } else if (int month = MonthOf(token); !haveMonth && month != 0) {
      c.month = month;
      haveMonth = true;
    } else if (int64_t year = LeadingNumber(token, 2, 4); !haveYear && year >= 0) {
      c.year = year;
      haveYear = true;
    }
  }
  if (!haveTime || !haveDay || !haveMonth || !haveYear) return std::nullopt;
  // A two-digit year of 70 to 99 falls in the 1900s and one of 0 to 69 in the 2000s: "94" gives
  // 1994 and "05" gives 2005. A year written "0094" becomes 1994 as well.
  if (c.year >= 70 && c.year <= 99) c.year += 1900;
  if (c.year >= 0 && c.year <= 69) c.year += 2000;
  if (c.year < 1601) return std::nullopt;
  return ToSeconds(c);
}

std::string FormatCookieFileDate(int64_t seconds) {
  // Times before 1970 become 0 and print as "01 Jan 1970 00:00:00 GMT"; times after the year 9999
  // become kLatestDate.
  seconds = std::clamp<int64_t>(seconds, 0, kLatestDate);
  int64_t year;
  int month, day;
  // After the clamp, seconds is never negative, so / and % give the day and the time of day
  // directly. For example, 784111777 gives day 9075 and 31777 seconds, which is 08:49:37.
  CivilFromDays(seconds / 86400, &year, &month, &day);
  const int64_t inDay = seconds % 86400;
  char text[32];
  // The result is 24 characters, which fits the 32-byte buffer with its terminator.
  snprintf(text, sizeof text, "%02d %s %04d %02d:%02d:%02d GMT", day, kMonths[month - 1],
           static_cast<int>(year), static_cast<int>(inDay / 3600),
           static_cast<int>(inDay / 60 % 60), static_cast<int>(inDay % 60));
  return text;
}

std::optional<int64_t> ParseCookieFileDate(std::string_view text) {
  // "06 Nov 1994 08:49:37 GMT"
  static constexpr std::string_view kShape = "00 Mmm 0000 00:00:00 GMT";
  if (text.size() != kShape.size()) return std::nullopt;
  for (size_t i = 0; i < kShape.size(); ++i) {
    // Each '0' position needs a digit and each literal must match exactly. The three month
    // positions are left free here and checked by the loop below.
    if (kShape[i] == '0' ? !IsDigit(text[i])
                         : kShape[i] != 'M' && kShape[i] != 'm' && text[i] != kShape[i]) {
      return std::nullopt;
    }
  }
  auto number = [&](size_t at, size_t length) {
    int64_t value = 0;
    for (size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
    return value;
  };
  Civil c{};
  c.month = 0;
  for (int m = 0; m < 12; ++m) {
    // The match is case-sensitive: "nov" leaves month 0, and ToSeconds rejects it.
    if (text.substr(3, 3) == kMonths[m]) c.month = m + 1;
  }
  c.day = static_cast<int>(number(0, 2));
  c.year = number(7, 4);
  c.hour = static_cast<int>(number(12, 2));
  c.minute = static_cast<int>(number(15, 2));
  c.second = static_cast<int>(number(18, 2));
  return ToSeconds(c);
}

}  // namespace nfkit::store
