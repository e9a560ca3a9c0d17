#include "audio/audiobook/entry/position_file_name.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "common/testing/syslog_capture.h"
#include "platform/device/log_mask.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr char kTooLong[] = "W def:psl::File name too long to make position file";
constexpr char kNoDot[] = "W def:psl::No . found in file name.  Making one up";

TEST(PositionFileNameTest, Table) {
  const std::string folder250 = "/" + std::string(249, 'f');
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
      {"no dot, 252 bytes", "/" + std::string(251, 's'), "/" + std::string(247, 's') + ".pos",
       {kNoDot}},
      {"no dot, 251 bytes", "/" + std::string(250, 's'), "/" + std::string(250, 's') + ".pos",
       {kNoDot}},
      {"dot at 252", folder250 + "/a.b", folder250 + "/.pos", {}},
      {"over-long", "/" + std::string(299, 'x'), "/" + std::string(250, 'x') + ".pos",
       {kTooLong}},
      {"over-long with an early dot", "/a.b/" + std::string(295, 'x'),
       "/a.b/" + std::string(246, 'x') + ".pos", {kTooLong}},
  };
  g_tessar_log_mask = 0x1000000;
  for (const Case& c : cases) {
    tessar::testing::ClearSyslog();
    PositionFileRef ref;
    ref.file = reinterpret_cast<FILE*>(1);
    GetPositionFileName(c.path.c_str(), &ref);
    EXPECT_EQ(std::string(ref.name), c.expected) << c.name;
    EXPECT_LE(std::string(ref.name).size(), 255u) << c.name;
    EXPECT_EQ(ref.file, nullptr) << c.name;
    EXPECT_EQ(tessar::testing::SyslogLines(), c.log) << c.name;
  }
  g_tessar_log_mask = 0;
  tessar::testing::ClearSyslog();
  PositionFileRef ref;
  GetPositionFileName("/books/story", &ref);
  EXPECT_THAT(tessar::testing::SyslogLines(), IsEmpty());
}

}  // namespace
