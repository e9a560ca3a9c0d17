/*
 * Tests the shared viewport rectangles and the five numbered directory texts. It covers how
 * NF_StoreBounds derives three rectangles, 32-bit wrapping of the far corner, storing one
 * rectangle alone, the range of directory numbers, and the length limit with its error log line.
 * All of this state is global and shared between tests, so each test sets the values it checks.
 */
#include "platform/netfront/include/port/nf_viewport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "common/testing/syslog_capture.h"
#include "platform/device/log_mask.h"

namespace {

// An ASSERT inside a void helper returns only from the helper, so the calling test goes on with
// its later checks.
void ExpectRect(const TRect* rect, int32_t x, int32_t y, int32_t w, int32_t h) {
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->x, x);
  EXPECT_EQ(rect->y, y);
  EXPECT_EQ(rect->width, w);
  EXPECT_EQ(rect->height, h);
}

TEST(ViewportStateTest, BoundsGiveTheThreeRectangles) {
  // x=10, y=20, w=600, h=800 give a viewport from the origin to the far corner (610 by 820), a
  // frame equal to the input, and bounds of the same size moved to the origin.
  NF_StoreBounds(10, 20, 600, 800);
  ExpectRect(NF_ViewPort(), 0, 0, 610, 820);
  ExpectRect(NF_ViewPortFrame(), 10, 20, 600, 800);
  ExpectRect(NF_ViewPortBounds(), 0, 0, 600, 800);
}

TEST(ViewportStateTest, FarCornerWrapsLikeThe32BitDevice) {
  // INT32_MAX + 1 wraps to INT32_MIN, as 32-bit unsigned addition converted back to signed.
  NF_StoreBounds(INT32_MAX, 0, 1, 1);
  ExpectRect(NF_ViewPort(), 0, 0, INT32_MIN, 1);
}

TEST(ViewportStateTest, EachRectangleCanBeStoredAlone) {
  const TRect start{0, 0, 1200, 1200};
  // All three are set to a known value first, because earlier tests leave their own values in
  // these globals.
  NF_StoreViewPort(&start);
  NF_StoreViewPortFrame(&start);
  NF_StoreViewPortBounds(&start);
  const TRect frame{5, 6, 7, 8};
  NF_StoreViewPortFrame(&frame);
  ExpectRect(NF_ViewPort(), 0, 0, 1200, 1200);
  ExpectRect(NF_ViewPortFrame(), 5, 6, 7, 8);
  ExpectRect(NF_ViewPortBounds(), 0, 0, 1200, 1200);
}

TEST(ViewportStateTest, DirectoriesOneToFiveOnly) {
  EXPECT_EQ(NF_GetDirectory(0), nullptr);
  EXPECT_EQ(NF_GetDirectory(6), nullptr);
  // Numbers 0 and 6 lie outside the five directories, so storing gives -1 and reading gives null.
  EXPECT_EQ(NF_StoreDirectory(0, "/x"), -1);
  EXPECT_EQ(NF_StoreDirectory(6, "/x"), -1);
  for (unsigned number = 1; number <= 5; ++number) {
    const std::string path = "/mnt/dir" + std::to_string(number);
    ASSERT_EQ(NF_StoreDirectory(number, path.c_str()), 0);
  }
  for (unsigned number = 1; number <= 5; ++number) {
    EXPECT_EQ(NF_GetDirectory(number), "/mnt/dir" + std::to_string(number));
  }
  // A null path is stored as an empty text, not refused.
  EXPECT_EQ(NF_StoreDirectory(NF_DIR_PREFS, nullptr), 0);
  EXPECT_STREQ(NF_GetDirectory(NF_DIR_PREFS), "");
}

TEST(ViewportStateTest, OverlongDirectoryIsRefusedAndLogged) {
  // Exactly NF_DIRECTORY_MAX bytes still fit, because each buffer has one more byte for the
  // terminator.
  const std::string longest(NF_DIRECTORY_MAX, 'a');
  ASSERT_EQ(NF_StoreDirectory(NF_DIR_DOWNLOADS, longest.c_str()), 0);
  EXPECT_EQ(NF_GetDirectory(NF_DIR_DOWNLOADS), longest);

  const int previous_mask = g_tessar_log_mask;
  // Every bit is set so the error line is logged whatever mask was in place; the old mask is
  // restored at the end.
  g_tessar_log_mask = -1;
  tessar::testing::ClearSyslog();
  const std::string too_long(NF_DIRECTORY_MAX + 1, 'b');
  EXPECT_EQ(NF_StoreDirectory(NF_DIR_DOWNLOADS, too_long.c_str()), -1);
  // The refused store must leave the earlier text unchanged.
  EXPECT_EQ(NF_GetDirectory(NF_DIR_DOWNLOADS), longest);
  // The log line carries the directory's number, here 1 for the downloads directory.
  EXPECT_THAT(tessar::testing::SyslogLines(),
              ::testing::ElementsAre(::testing::StartsWith("E nf:NF_StoreDirectory:dir=1:")));
  g_tessar_log_mask = previous_mask;
}

}  // namespace
