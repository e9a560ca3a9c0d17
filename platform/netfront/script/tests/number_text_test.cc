// Integers at the limits of an int written as text: mujs writes integral numbers through its own
// integer formatter, whose negation of the smallest int overflowed.
#include <gtest/gtest.h>

#include "platform/netfront/script/tests/mujs_interpreter.h"

namespace nfkit::script::testing {
namespace {

TEST(NumberTextTest, IntegersAtTheLimitsAreWrittenWhole) {
  const struct {
    const char* code;
    const char* text;
  } cases[] = {
      {"-2147483648 + ''", "-2147483648"},
      {"String(-2147483647 - 1)", "-2147483648"},
      {"2147483647 + ''", "2147483647"},
      {"var o = {}; o[-2147483648] = 1; Object.keys(o).join()", "-2147483648"},
      {"[-2147483648, 0, -1].join()", "-2147483648,0,-1"},
  };
  for (const auto& c : cases) {
    Interpreter interpreter;
    EXPECT_EQ(interpreter.Run(c.code), c.text) << c.code;
  }
}

}  // namespace
}  // namespace nfkit::script::testing
