#include "platform/netfront/include/port/slim_clock_peers.h"

#include <time.h>

#include "browser/port/port_seams.h"

namespace {

using tessar::port::Seams;

// How far the wall clock and the uptime may drift apart, in seconds, before the wall clock counts
// as set: the uptime has a resolution of one second only.
constexpr int64_t kClockTolerance = 2;

struct TickState {
  struct timeval base_time;
  int32_t base_tick;
  int32_t base_uptime;
  int32_t last_uptime;
  int32_t last_tick;
};
TickState gTick;

struct timeval Now() {
  struct timeval now {};
  Seams().gettimeofday(&now);
  return now;
}

// The sum as the device's wrapping 32-bit arithmetic gives it, without signed overflow.
int32_t Wrap32(uint32_t value) { return static_cast<int32_t>(value); }

}  // namespace

extern "C" {

int32_t uptimesecs(void) {
  struct sysinfo info {};
  if (Seams().sysinfo(&info) != 0) return 0;
  return static_cast<int32_t>(info.uptime);
}

int32_t slimSystemInitializePeer(void) {
  gTick.base_time = Now();
  gTick.base_uptime = uptimesecs();
  gTick.base_tick = 0;
  gTick.last_uptime = 0;
  gTick.last_tick = 0;
  return 0;
}

void slimSystemFinalizePeer(void*) {}

int32_t slimGetTickCountPeer(void) {
  const struct timeval now = Now();
  const int32_t uptime = uptimesecs();
  const int64_t wall_elapsed = static_cast<int64_t>(now.tv_sec) - gTick.base_time.tv_sec;
  const int64_t uptime_elapsed = static_cast<int64_t>(uptime) - gTick.base_uptime;
  const int64_t drift = wall_elapsed - uptime_elapsed;

  int32_t tick;
  if (drift >= -kClockTolerance && drift <= kClockTolerance) {
    const int64_t usec_elapsed = static_cast<int64_t>(now.tv_usec) - gTick.base_time.tv_usec;
    tick = Wrap32(static_cast<uint32_t>(gTick.base_tick) +
                  1000u * static_cast<uint32_t>(wall_elapsed) +
                  static_cast<uint32_t>(usec_elapsed / 1000));
  } else {
    // The wall clock was set: carry on from the last tick by the uptime that passed, and by at
    // least a millisecond so that the tick never stands still.
    const uint32_t advance =
        uptime > gTick.last_uptime
            ? 1000u * (static_cast<uint32_t>(uptime) - static_cast<uint32_t>(gTick.last_uptime))
            : 1u;
    tick = Wrap32(static_cast<uint32_t>(gTick.last_tick) + advance);
    gTick.base_time = now;
    gTick.base_uptime = uptime;
    gTick.base_tick = tick;
  }
  gTick.last_tick = tick;
  gTick.last_uptime = uptime;
  return tick;
}

int64_t slimGetUTCTimePeer(void) {
  struct timeval now {};
  if (Seams().gettimeofday(&now) != 0) return -1;
  return static_cast<int64_t>(now.tv_sec);
}

int32_t slimGetTZOffsetPeer(void) {
  // localtime_r need not read TZ again; tzset makes the zone the current one, as localtime would.
  tzset();
  const time_t now = Now().tv_sec;
  struct tm local {};
  localtime_r(&now, &local);
  return static_cast<int32_t>(timezone / 60);
}

int32_t slimGetCurrentDatePeer(int32_t* year, int32_t* month, int32_t* day, int32_t* hour,
                               int32_t* minute, int32_t* second, int32_t* millisecond) {
  tzset();
  const struct timeval now = Now();
  const time_t seconds = now.tv_sec;
  struct tm local {};
  if (localtime_r(&seconds, &local) == nullptr) return -1;
  if (year != nullptr) *year = local.tm_year + 1900;
  if (month != nullptr) *month = local.tm_mon;
  if (day != nullptr) *day = local.tm_mday;
  if (hour != nullptr) *hour = local.tm_hour;
  if (minute != nullptr) *minute = local.tm_min;
  if (second != nullptr) *second = local.tm_sec;
  if (millisecond != nullptr) *millisecond = static_cast<int32_t>(now.tv_usec / 1000);
  return 0;
}

}  // extern "C"
