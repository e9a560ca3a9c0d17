// The tick, time-zone and date peers over a fake clock: the wall clock and the uptime are set by
// the test, so that the clock can be set back and forth without touching this machine's.
#include "platform/netfront/include/port/slim_clock_peers.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

#include "browser/port/port_seams.h"

namespace tessar::port {
namespace {

struct FakeClock {
  int64_t wall_usec = 0;  // microseconds since the epoch
  long uptime = 0;
  bool sysinfo_fails = false;
} g_clock;

int FakeGetTimeOfDay(struct timeval* now) {
  now->tv_sec = static_cast<time_t>(g_clock.wall_usec / 1000000);
  now->tv_usec = static_cast<suseconds_t>(g_clock.wall_usec % 1000000);
  return 0;
}

int FakeSysInfo(struct sysinfo* info) {
  if (g_clock.sysinfo_fails) return -1;
  info->uptime = g_clock.uptime;
  return 0;
}

constexpr int64_t kSecond = 1000000;

// Real time passing: the wall clock and the uptime move together.
void Pass(int64_t usec) {
  const int64_t before = g_clock.wall_usec;
  g_clock.wall_usec += usec;
  g_clock.uptime += static_cast<long>(g_clock.wall_usec / kSecond - before / kSecond);
}

// Someone setting the wall clock: only the wall clock moves.
void SetClockBy(int64_t usec) { g_clock.wall_usec += usec; }

class ClockPeersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_clock = FakeClock{1700000000 * kSecond, 5000};
    Seams().gettimeofday = &FakeGetTimeOfDay;
    Seams().sysinfo = &FakeSysInfo;
    ASSERT_EQ(slimSystemInitializePeer(), 0);
  }
  void TearDown() override { Seams() = DefaultSeams(); }
};

TEST_F(ClockPeersTest, SteadyClockGivesMillisecondsSinceStart) {
  EXPECT_EQ(slimGetTickCountPeer(), 0);
  Pass(1500000);
  EXPECT_EQ(slimGetTickCountPeer(), 1500);
  Pass(750999);
  EXPECT_EQ(slimGetTickCountPeer(), 2250);
}

struct ClockSetCase {
  const char* name;
  int64_t set_by;
};

class ClockSetTest : public ClockPeersTest, public ::testing::WithParamInterface<ClockSetCase> {};

TEST_P(ClockSetTest, TickCountsOnlyTheTimeThatPassed) {
  Pass(kSecond);
  const int32_t first = slimGetTickCountPeer();
  SetClockBy(GetParam().set_by);
  Pass(kSecond);
  const int32_t second = slimGetTickCountPeer();
  EXPECT_EQ(second - first, 1000);
  // The new base follows the wall clock again from there on.
  Pass(kSecond / 2);
  EXPECT_EQ(slimGetTickCountPeer(), second + 500);
}

INSTANTIATE_TEST_SUITE_P(Sets, ClockSetTest,
                         ::testing::Values(ClockSetCase{"BackAnHour", -3600 * kSecond},
                                           ClockSetCase{"ForwardADay", 86400 * kSecond}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DriftCase {
  const char* name;
  int64_t drift_seconds;
  int32_t expected_tick;  // after the drift and one real second
};

class ClockDriftTest : public ClockPeersTest, public ::testing::WithParamInterface<DriftCase> {};

TEST_P(ClockDriftTest, TwoSecondsAreToleratedThreeAreNot) {
  SetClockBy(GetParam().drift_seconds * kSecond);
  Pass(kSecond);
  EXPECT_EQ(slimGetTickCountPeer(), GetParam().expected_tick);
}

// Within the tolerance the tick follows the wall clock, drift included; beyond it the tick moves
// by the uptime since the previous request (none yet, so since 0 at start-up).
INSTANTIATE_TEST_SUITE_P(Drifts, ClockDriftTest,
                         ::testing::Values(DriftCase{"TwoAhead", 2, 3000},
                                           DriftCase{"TwoBehind", -2, -1000},
                                           DriftCase{"ThreeAhead", 3, 5001 * 1000},
                                           DriftCase{"ThreeBehind", -3, 5001 * 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClockPeersTest, TickGrowsWithinOneUptimeSecondAfterAClockChange) {
  Pass(kSecond);
  const int32_t first = slimGetTickCountPeer();
  SetClockBy(-3600 * kSecond);
  const int32_t second = slimGetTickCountPeer();
  SetClockBy(-3600 * kSecond);
  const int32_t third = slimGetTickCountPeer();
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(third, second + 1);
}

TEST_F(ClockPeersTest, TickWrapsAfterAbout25Days) {
  Pass(25LL * 86400 * kSecond);
  EXPECT_EQ(slimGetTickCountPeer(), static_cast<int32_t>(2160000000u));
  Pass(kSecond);
  EXPECT_EQ(slimGetTickCountPeer(), static_cast<int32_t>(2160001000u));
}

TEST_F(ClockPeersTest, UptimeIsZeroWhenTheSystemCannotTell) {
  EXPECT_EQ(uptimesecs(), 5000);
  g_clock.sysinfo_fails = true;
  EXPECT_EQ(uptimesecs(), 0);
}

// Sets TZ for one test and puts the previous value back.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    if (const char* old = getenv("TZ")) previous_ = old;
    setenv("TZ", zone, 1);
  }
  ~ScopedTimeZone() {
    if (previous_) {
      setenv("TZ", previous_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> previous_;
};

TEST_F(ClockPeersTest, TimeZoneOffsetInMinutesWestOfUtc) {
  {
    ScopedTimeZone zone("UTC-1");
    EXPECT_EQ(slimGetTZOffsetPeer(), -60);
  }
  {
    ScopedTimeZone zone("EST5");
    EXPECT_EQ(slimGetTZOffsetPeer(), 300);
  }
}

TEST_F(ClockPeersTest, UtcTimeIsTheWallClockWhateverTheZone) {
  ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  g_clock.wall_usec = 1719835200 * kSecond + 999999;  // 1 Jul 2024 12:00:00 UTC, summer time
  EXPECT_EQ(slimGetUTCTimePeer(), 1719835200);
  Seams().gettimeofday = [](struct timeval*) { return -1; };
  EXPECT_EQ(slimGetUTCTimePeer(), -1);
}

struct DateCase {
  const char* name;
  const char* zone;
  int64_t utc_usec;
  int32_t expected[7];
};

class DateTest : public ClockPeersTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(DateTest, LocalDate) {
  const DateCase& c = GetParam();
  ScopedTimeZone zone(c.zone);
  g_clock.wall_usec = c.utc_usec;
  int32_t got[7] = {-1, -1, -1, -1, -1, -1, -1};
  ASSERT_EQ(slimGetCurrentDatePeer(&got[0], &got[1], &got[2], &got[3], &got[4], &got[5], &got[6]),
            0);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(got[i], c.expected[i]) << "field " << i;
}

// 2025-12-31 23:59:58.123456 UTC
constexpr int64_t kNewYearsEve = 1767225598 * kSecond + 123456;

INSTANTIATE_TEST_SUITE_P(
    Dates, DateTest,
    ::testing::Values(DateCase{"LastDayOfTheYear", "UTC0", kNewYearsEve,
                               {2025, 11, 31, 23, 59, 58, 123}},
                      DateCase{"AlreadyNextYearEastOfUtc", "UTC-1", kNewYearsEve,
                               {2026, 0, 1, 0, 59, 58, 123}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessar::port
