// Runs as its own process, twice: once with no SCREENAWT_* variables and once with some set, so
// that the screen is configured by this test's first call. SCREENAWT_EXPECT names what it expects.
#include <stdlib.h>
#include <string.h>

#include <gtest/gtest.h>

#include "platform/screenawt/screenawt.h"
#include "platform/screenawt/screenawt_testing.h"

namespace {

TEST(ConfigurationTest, ScreenSizeAndDepthComeFromTheEnvironment) {
  const char* expect = getenv("SCREENAWT_EXPECT");
  ASSERT_NE(expect, nullptr);
  int width = 0, height = 0, bits = 0;
  ASSERT_EQ(sscanf(expect, "%dx%dx%d", &width, &height, &bits), 3);
  EXPECT_EQ(getFrameBufferWidth(), width);
  EXPECT_EQ(getFrameBufferHeight(), height);
  EXPECT_EQ(getFrameBufferBitPerPixel(), bits);
  ASSERT_EQ(screenawt::testing::Pixels().size(), static_cast<size_t>(width) * height);
  for (uint8_t grey : screenawt::testing::Pixels()) ASSERT_EQ(grey, 255);
}

}  // namespace
