/*
 * Checks that each Logger level is written only when its own mask bit is set, and that it gets the
 * right syslog priority and letter. It also checks that formatted values reach syslog literally.
 * Each test begins with an empty syslog capture and ends with the global mask cleared.
 */
#include "common/log/log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <syslog.h>

#include "common/testing/syslog_capture.h"
#include "platform/device/log_mask.h"

namespace tessar {
namespace {

using ::testing::ElementsAre;

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::ClearSyslog(); }
  // The mask is global, so it is reset here to keep it from leaking into later tests.
  void TearDown() override { g_tessar_log_mask = 0; }
  // 0x800 is this test's debug bit; the 0x2000 case stands for a different library's bit.
  static constexpr Logger kLog{0x800};
};

TEST_F(LogTest, EachLevelNeedsItsBitAndGetsItsPriority) {
  struct Case {
    int mask;
    int priority;  // -1: nothing logged
    std::string text;
  } cases[] = {
      {0x2000000, LOG_ERR, "E def:x=1"},   {0x1000000, LOG_WARNING, "W def:x=1"},
      {0x800000, LOG_NOTICE, "I def:x=1"}, {0x800, LOG_DEBUG, "D def:x=1"},
      {0x2000, -1, ""},  // another library's debug bit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    testing::ClearSyslog();
    g_tessar_log_mask = c.mask;
    kLog.Error("def:x=%d", 1);
    kLog.Warning("def:x=%d", 1);
    kLog.Notice("def:x=%d", 1);
    kLog.Debug("def:x=%d", 1);
    auto calls = testing::SyslogCalls();
    if (c.priority < 0) {
      EXPECT_TRUE(calls.empty());
      continue;
    }
    // Each mask sets exactly one bit, so only one of the four calls may get through.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].priority, c.priority);
    EXPECT_EQ(calls[0].text, c.text);
  }
}

TEST_F(LogTest, PercentInAValueIsLoggedLiterally) {
  g_tessar_log_mask = static_cast<int>(kLogErrorBit);
  // The "%s%n" inside the value must appear as text, because LogLine formats the text before it
  // calls syslog.
  kLog.Error("def:jdbus::JNI ERROR: %s", "100%s%n");
  EXPECT_THAT(testing::SyslogLines(), ElementsAre("E def:jdbus::JNI ERROR: 100%s%n"));
}

TEST_F(LogTest, ZeroMaskWritesNothing) {
  g_tessar_log_mask = 0;
  kLog.Error("x");
  kLog.Debug("x");
  EXPECT_TRUE(testing::SyslogCalls().empty());
}

}  // namespace
}  // namespace tessar
