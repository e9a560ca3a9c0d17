/*
 * Tests page-label formatting: FormatLabelNumber turns a number into decimal, Roman or letter text
 * by style, and FormatPageLabel picks the label range that covers a page index and adds its
 * prefix.
 */
#include "platform/dockit/mupdf/page_labels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace dockit {
namespace {

// One parameter case: a style letter, a number and the text it must format to.
struct NumberCase {
  char style;
  int64_t number;
  std::string text;
};

class LabelNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(LabelNumbers, FormatsInTheStyle) {
  const NumberCase& c = GetParam();
  EXPECT_EQ(FormatLabelNumber(c.style, c.number), c.text);
}

// Roman numerals run up to 4999, while 5000 and 0 fall back to decimal. Letters repeat once per
// cycle of 26, so 28 gives "bb" and 26 * 64 gives 64 Z's. One more than that falls back to
// decimal, as do negatives, and style 0 gives empty text.
INSTANTIATE_TEST_SUITE_P(
    Styles, LabelNumbers,
    ::testing::Values(NumberCase{'D', 7, "7"}, NumberCase{'R', 1994, "MCMXCIV"},
                      NumberCase{'r', 4, "iv"}, NumberCase{'R', 4999, "MMMMCMXCIX"},
                      NumberCase{'R', 5000, "5000"}, NumberCase{'r', 0, "0"},
                      NumberCase{'A', 1, "A"}, NumberCase{'A', 26, "Z"}, NumberCase{'a', 28, "bb"},
                      NumberCase{'A', 26 * 64, std::string(64, 'Z')},
                      NumberCase{'A', 26 * 64 + 1, "1665"},
                      NumberCase{'a', std::numeric_limits<int64_t>::max(), "9223372036854775807"},
                      NumberCase{'A', -3, "-3"}, NumberCase{0, 12, ""}));

// Page 1 lies in the first range, 1 page past its start of 1, giving "ii". Page 3 is 1 past the
// range at 2, so 5 + 1 gives "p-6". Page 4 has style 0, so only "Cover" is shown.
TEST(PageLabels, RangesApplyFromTheirFirstPageAndDoNotOverflow) {
  std::vector<LabelRange> ranges = {{0, 'r', "", 1},
                                    {2, 'D', "p-", 5},
                                    {4, 0, "Cover", 1},
                                    {5, 'D', "", std::numeric_limits<int64_t>::max()}};
  EXPECT_EQ(FormatPageLabel(ranges, 1), "ii");
  EXPECT_EQ(FormatPageLabel(ranges, 3), "p-6");
  EXPECT_EQ(FormatPageLabel(ranges, 4), "Cover");
  // Page 6 is one past a range numbered from INT64_MAX, and the label must stay at that maximum
  // instead of wrapping.
  EXPECT_EQ(FormatPageLabel(ranges, 6), "9223372036854775807");
  // A page before the first range has an empty label.
  EXPECT_EQ(FormatPageLabel({{3, 'D', "", 1}}, 1), "");
}

}  // namespace
}  // namespace dockit
