// libjnisysutil through a real JVM. The clock and attribute calls go through fakes, except in the
// one test that shows the real path refused for want of the clock capability.
#include <errno.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/rtc.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/testing/jvm_test.h"
#include "common/testing/syslog_capture.h"
#include "common/testing/temp_dir.h"
#include "devices/sysutil/system_seams.h"

namespace tessar::sysutil {
namespace {

using ::testing::ElementsAre;
using Kind = testing::SyslogCall::Kind;

// What the fakes saw and what they answer.
struct FakeSystem {
  std::vector<long> set_seconds;
  int settimeofday_errno = 0;
  std::vector<std::string> opened;
  int open_errno = 0;
  mode_t file_type = S_IFREG;  // what the opened path is
  std::vector<unsigned long> requests;
  struct rtc_time rtc {};
  uint32_t attributes_in = 0x20;        // what the attribute read returns
  std::vector<uint32_t> attributes_out;  // what was written
  int get_errno = 0;
  int set_errno = 0;
  int close_result = 0;
} g_fake;

int FakeSetTimeOfDay(const struct timeval* tv, const struct timezone*) {
  g_fake.set_seconds.push_back(tv->tv_sec);
  if (g_fake.settimeofday_errno) {
    errno = g_fake.settimeofday_errno;
    return -1;
  }
  return 0;
}

int FakeOpen(const char* path, int) {
  g_fake.opened.push_back(path);
  if (g_fake.open_errno) {
    errno = g_fake.open_errno;
    return -1;
  }
  return 99;
}

int FakeFStat(int, struct stat* status) {
  *status = {};
  status->st_mode = g_fake.file_type | 0644;
  return 0;
}

int FakeIoctl(int, unsigned long request, void* argument) {
  g_fake.requests.push_back(request);
  int fail = 0;
  if (request == 0x4024700A) {
    g_fake.rtc = *static_cast<struct rtc_time*>(argument);
    fail = g_fake.set_errno;
  } else if (request == 0x80047210) {
    *static_cast<uint32_t*>(argument) = g_fake.attributes_in;
    fail = g_fake.get_errno;
  } else if (request == 0x40047211) {
    g_fake.attributes_out.push_back(*static_cast<uint32_t*>(argument));
    fail = g_fake.set_errno;
  }
  if (fail) {
    errno = fail;
    return -1;
  }
  return 0;
}

int FakeClose(int) { return g_fake.close_result; }

class SysutilTest : public testing::JvmTest {
 protected:
  void SetUp() override {
    JvmTest::SetUp();
    g_fake = FakeSystem{};
    // No test may reach the real clock unless it says so.
    Seams() = {&FakeSetTimeOfDay, &FakeOpen, &FakeFStat, &FakeIoctl, &FakeClose};
    util_ = FindClassOrFail("com/tessar/util/misc/Util");
    ASSERT_NE(util_, nullptr);
    testing::ClearSyslog();
  }
  void TearDown() override {
    Seams() = DefaultSeams();
    JvmTest::TearDown();
  }

  void InitSyslog(jstring identity) {
    env_->CallStaticVoidMethod(
        util_, env_->GetStaticMethodID(util_, "sysInitSyslog", "(Ljava/lang/String;)V"), identity);
    ExpectNoException();
  }
  int Syslog(jbyteArray data, int length) {
    return Checked(env_->CallStaticIntMethod(
        util_, env_->GetStaticMethodID(util_, "sysSyslog", "([BI)I"), data, length));
  }
  jbyteArray Bytes(const std::string& bytes) {
    jbyteArray array = env_->NewByteArray(static_cast<jsize>(bytes.size()));
    env_->SetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()),
                             reinterpret_cast<const jbyte*>(bytes.data()));
    return array;
  }
  int SetSystemTime(jlong seconds) {
    return Checked(env_->CallStaticIntMethod(
        util_, env_->GetStaticMethodID(util_, "setSystemTime", "(J)I"), seconds));
  }
  int MakePathHidden(jstring path) {
    return Checked(env_->CallStaticIntMethod(
        util_, env_->GetStaticMethodID(util_, "makePathHidden", "(Ljava/lang/String;)I"), path));
  }

  jclass util_ = nullptr;
};

TEST_F(SysutilTest, InitSyslogOpensWithACopyOfTheIdentity) {
  InitSyslog(JavaString("reader"));
  InitSyslog(JavaString("framework"));
  InitSyslog(nullptr);  // not readable: nothing happens
  // The Java strings are gone by now; the library's copy must still be what syslog uses.
  jclass system = FindClassOrFail("java/lang/System");
  env_->CallStaticVoidMethod(system, env_->GetStaticMethodID(system, "gc", "()V"));
  ExpectNoException();
  Syslog(Bytes("hello\n"), 6);
  auto calls = testing::SyslogCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, Kind::kOpen);
  EXPECT_EQ(calls[0].ident, "reader");
  EXPECT_EQ(calls[0].option, LOG_CONS | LOG_PID);
  EXPECT_EQ(calls[0].option, 3);
  EXPECT_EQ(calls[0].facility, 8);
  EXPECT_EQ(calls[1].ident, "framework");
  EXPECT_EQ(calls[2].kind, Kind::kLine);
  EXPECT_EQ(calls[2].ident, "framework");
  EXPECT_EQ(calls[2].priority, LOG_INFO);
  EXPECT_EQ(calls[2].text, "hello");
}

TEST_F(SysutilTest, SyslogLogsCompleteLinesOnly) {
  struct Case {
    std::string bytes;
    int length;
    int consumed;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\nb\nc", 5, 4, {"a", "b"}},
      {"no line end", 11, 0, {}},
      {"100%\n", 5, 5, {"100%"}},
      {"ab\ncd\n", 4, 3, {"ab"}},          // the second line end lies beyond the length
      {"a\nb\n", 100, 4, {"a", "b"}},      // a length past the array is cut to the array
      {"a\nb\n", -3, 0, {}},               // a negative length reads nothing
      {std::string("a\0\nb\n", 5), 5, 0, {}},  // the search stops at NUL
      {"%s%n\n\n", 6, 6, {"%s%n", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    testing::ClearSyslog();
    EXPECT_EQ(Syslog(Bytes(c.bytes), c.length), c.consumed);
    EXPECT_EQ(testing::SyslogLines(), c.lines);
  }
  EXPECT_EQ(Syslog(nullptr, 4), 0);
}

TEST_F(SysutilTest, SetSystemTimeSetsBothClocksUnderTheUtilIdentity) {
  // 2039-09-18 23:06:40 UTC, a Sunday, lies past 2038; the Java value also carries bits above the low 32.
  const jlong seconds = 2200000000LL + (jlong{5} << 32);
  EXPECT_EQ(SetSystemTime(seconds), 0);
  EXPECT_THAT(g_fake.set_seconds, ElementsAre(2200000000L));
  EXPECT_THAT(g_fake.opened, ElementsAre("/dev/misc/rtc"));
  EXPECT_THAT(g_fake.requests, ElementsAre(0x4024700AUL));
  const struct rtc_time& rtc = g_fake.rtc;
  EXPECT_EQ(rtc.tm_year, 139);
  EXPECT_EQ(rtc.tm_mon, 8);
  EXPECT_EQ(rtc.tm_mday, 18);
  EXPECT_EQ(rtc.tm_hour, 23);
  EXPECT_EQ(rtc.tm_min, 6);
  EXPECT_EQ(rtc.tm_sec, 40);
  EXPECT_EQ(rtc.tm_wday, 0);
  EXPECT_EQ(rtc.tm_yday, 260);
  EXPECT_EQ(rtc.tm_isdst, 0);

  auto calls = testing::SyslogCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, Kind::kOpen);
  EXPECT_EQ(calls[0].ident, "util");
  EXPECT_EQ(calls[0].option, 3);
  EXPECT_EQ(calls[0].facility, 8);
  EXPECT_EQ(calls[1].text, "updated system time");
  EXPECT_EQ(calls[1].priority, LOG_INFO);
  EXPECT_EQ(calls[2].kind, Kind::kClose);
}

TEST_F(SysutilTest, SetSystemTimeFailures) {
  struct Case {
    const char* name;
    int settimeofday_errno, open_errno, set_errno;
    int result;
    std::vector<std::string> lines;
  } cases[] = {
      {"system clock refused", EPERM, 0, 0, -1, {"error setting system time (error 1)"}},
      {"no rtc device", 0, ENOENT, 0, ENOENT, {"updated system time", "error opening /dev/misc/rtc\n"}},
      {"rtc refused", 0, 0, EINVAL, EINVAL,
       {"updated system time", "error setting hardware clock (error 22)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_fake = FakeSystem{};
    g_fake.settimeofday_errno = c.settimeofday_errno;
    g_fake.open_errno = c.open_errno;
    g_fake.set_errno = c.set_errno;
    testing::ClearSyslog();
    EXPECT_EQ(SetSystemTime(1000), c.result);
    EXPECT_EQ(testing::SyslogLines(), c.lines);
    EXPECT_EQ(testing::SyslogCalls().back().kind, Kind::kClose);
  }
}

bool HasClockCapability() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("CapEff:", 0) == 0) {
      const unsigned long long caps = std::stoull(line.substr(7), nullptr, 16);
      return (caps >> 25) & 1;  // CAP_SYS_TIME
    }
  }
  return true;  // unknown: assume the worst
}

TEST_F(SysutilTest, RealClockIsRefusedWithoutTheCapability) {
  if (HasClockCapability()) {
    GTEST_SKIP() << "this process may set the clock; `make test` drops that right";
  }
  Seams() = DefaultSeams();
  EXPECT_EQ(SetSystemTime(1000), -1);
  EXPECT_THAT(testing::SyslogLines(), ElementsAre("error setting system time (error 1)"));
}

TEST_F(SysutilTest, MakePathHiddenAddsHiddenAndSystem) {
  EXPECT_EQ(MakePathHidden(JavaString("/books/a.pdf")), 0);
  EXPECT_THAT(g_fake.opened, ElementsAre("/books/a.pdf"));
  EXPECT_THAT(g_fake.requests, ElementsAre(0x80047210UL, 0x40047211UL));
  EXPECT_THAT(g_fake.attributes_out, ElementsAre(0x26u));

  // A failed write is not reported: the result is close's.
  g_fake = FakeSystem{};
  g_fake.set_errno = EPERM;
  g_fake.close_result = 7;
  EXPECT_EQ(MakePathHidden(JavaString("/books/a.pdf")), 7);

  // A failed read writes nothing.
  g_fake = FakeSystem{};
  g_fake.get_errno = ENOTTY;
  EXPECT_EQ(MakePathHidden(JavaString("/books/a.pdf")), 0);
  EXPECT_TRUE(g_fake.attributes_out.empty());

  // Folders carry the attributes too; devices and FIFOs are not asked.
  for (mode_t type : {S_IFDIR, S_IFCHR, S_IFBLK, S_IFIFO, S_IFSOCK}) {
    SCOPED_TRACE(type);
    g_fake = FakeSystem{};
    g_fake.file_type = type;
    EXPECT_EQ(MakePathHidden(JavaString("/books")), 0);
    EXPECT_EQ(g_fake.requests.size(), type == S_IFDIR ? 2u : 0u);
  }
}

// The C library would end the path at U+0000 and hide the file named by what comes before it.
TEST_F(SysutilTest, MakePathHiddenRefusesAPathHoldingNul) {
  EXPECT_EQ(MakePathHidden(JavaString(std::string("/books/a.pdf\0.bak", 17))), -1);
  EXPECT_EQ(MakePathHidden(JavaString(std::string(1, '\0'))), -1);
  EXPECT_TRUE(g_fake.opened.empty());
  EXPECT_TRUE(g_fake.requests.empty());
}

TEST_F(SysutilTest, MakePathHiddenOnRealFiles) {
  Seams() = DefaultSeams();
  testing::TempDir dir;
  const std::string file = dir.Write("book.txt", "text");
  struct stat before {};
  ASSERT_EQ(stat(file.c_str(), &before), 0);
  // Not a FAT file system: the attribute read fails, nothing changes, the result is close's.
  EXPECT_EQ(MakePathHidden(JavaString(file)), 0);
  EXPECT_EQ(MakePathHidden(JavaString(dir.path())), 0);
  struct stat after {};
  ASSERT_EQ(stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(after.st_size, 4);
  EXPECT_EQ(MakePathHidden(JavaString(dir.File("missing"))), -1);
  EXPECT_EQ(MakePathHidden(nullptr), -1);
}

// Opening a FIFO for reading waits for a writer. Should the call block, a writer comes after a
// while, so that the test fails instead of hanging.
TEST_F(SysutilTest, MakePathHiddenDoesNotWaitOnAFifo) {
  Seams() = DefaultSeams();
  testing::TempDir dir;
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::mutex mutex;
  std::condition_variable returned;
  bool done = false;
  bool writer_needed = false;
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> lock(mutex);
    if (returned.wait_for(lock, std::chrono::seconds(5), [&] { return done; })) return;
    writer_needed = true;
    const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) close(writer);
  });
  const int result = MakePathHidden(JavaString(fifo));
  {
    std::lock_guard<std::mutex> guard(mutex);
    done = true;
  }
  returned.notify_one();
  watchdog.join();
  EXPECT_FALSE(writer_needed) << "makePathHidden waited for a writer";
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace tessar::sysutil
