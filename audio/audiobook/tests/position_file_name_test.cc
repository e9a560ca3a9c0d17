/*
 * Checks how the position-file name is made from a book's path. The part after the last dot is
 * replaced by "pos", or ".pos" is appended when no dot is found. A name that will not fit in
 * kTonvalePathBytes leaves an empty name. Each case records the syslog lines it produces, so the
 * two warnings can be checked exactly. Each case also confirms that the reference's file pointer
 * is reset to null.
 */
#include "audio/audiobook/entry/position_file_name.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "common/testing/syslog_capture.h"
#include "platform/device/log_mask.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// These are the exact syslog lines the two warnings produce; the case table compares against them
// in the order they were logged.
constexpr char kTooLong[] = "W def:psl::File name too long to make position file";
constexpr char kNoDot[] = "W def:psl::No . found in file name.  Making one up";

TEST(PositionFileNameTest, Table) {
  // A folder of 250 bytes including its slash, so that in "/a.b" after it the dot sits at byte
  // 252.
  const std::string folder250 = "/" + std::string(249, 'f');
  std::string japanese;  // 109 characters of 3 bytes
  for (int i = 0; i < 109; ++i) japanese += "\xE6\x9C\xAC";
  const std::string longest = "/" + std::string(kTonvalePathBytes - 6, 'x');  // 4091 bytes
  struct Case {
    const char* name;
    std::string path;
    std::string expected;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"extension", "/books/story.qzf", "/books/story.pos", {}},
      {"dotted folder", "/books/my.shelf/story", "/books/my.pos", {}},
      {"no dot", "/books/story", "/books/story.pos", {kNoDot}},
      {"no dot, 252 bytes", "/" + std::string(251, 's'), "/" + std::string(251, 's') + ".pos",
       {kNoDot}},
      {"dot at 252", folder250 + "/a.b", folder250 + "/a.pos", {}},
      {"long, in a Japanese folder", "/books/" + japanese + "/story.m4b",
       "/books/" + japanese + "/story.pos", {}},
      {"long, a dot only in a folder", "/a.b/" + std::string(295, 'x'),
       "/a.b/" + std::string(295, 'x') + ".pos", {kNoDot}},
      {"long, the longest name a path can hold", longest, longest + ".pos", {kNoDot}},
      {"long, too long for a path", longest + "x", "", {kNoDot, kTooLong}},
  };
  // With this mask set, the warnings reach the captured syslog.
  g_tessar_log_mask = 0x1000000;
  for (const Case& c : cases) {
    tessar::testing::ClearSyslog();
    PositionFileRef ref;
    // This non-null value, which is never dereferenced, shows whether GetPositionFileName resets
    // the file pointer.
    ref.file = reinterpret_cast<FILE*>(1);
    GetPositionFileName(c.path.c_str(), &ref);
    EXPECT_EQ(std::string(ref.name), c.expected) << c.name;
    EXPECT_EQ(ref.file, nullptr) << c.name;
    // In the too-long case both warnings appear in order: no dot found first, then name too long.
    EXPECT_EQ(tessar::testing::SyslogLines(), c.log) << c.name;
  }
  g_tessar_log_mask = 0;
  tessar::testing::ClearSyslog();
  PositionFileRef ref;
  // With the mask at 0, the same path that warned above logs nothing.
  GetPositionFileName("/books/story", &ref);
  EXPECT_THAT(tessar::testing::SyslogLines(), IsEmpty());
}

}  // namespace
