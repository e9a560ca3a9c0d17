// For tests and the page fuzz target: a clock that moves only when told. The port's wall clock
// and uptime follow FakeClock::ms, and with them the tick the kit reads.
//
//   FakeClock clock;           // from here on the port reads FakeClock::ms
//   FakeClock::ms += 500;      // half a second passes
//                              // back to the C library's clock when `clock` goes
#pragma once

#include <stdint.h>
#include <sys/sysinfo.h>
#include <sys/time.h>

#include "platform/netfront/include/slim_clock_peers.h"
#include "platform/netfront/testing/system_calls_testing.h"

namespace nfkit::page::testing {

struct FakeClock {
  static inline int64_t ms = 1'000'000;
  static int Now(struct timeval* now) {
    now->tv_sec = ms / 1000;
    now->tv_usec = (ms % 1000) * 1000;
    return 0;
  }
  static int Uptime(struct sysinfo* info) {
    *info = {};
    info->uptime = ms / 1000;
    return 0;
  }
  FakeClock() {
    port_testing::SetWallClock(Now);
    port_testing::SetUptime(Uptime);
    slimSystemInitializePeer();
  }
  ~FakeClock() { port_testing::RestoreSystemCalls(); }
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;
};

}  // namespace nfkit::page::testing
